/*
 * Checks how sliding tiles derive their model's turn, scale and push from currentDirection, and
 * what the push does to a character. Two table tests set a direction, call InspectorUpdate and
 * compare the result with fixed numbers and with the model's own axes, so the look and the push
 * must agree. Another covers the step time, the defaults and an unknown direction. The last lays a
 * short track whose directions are set before the first frame; on landing, the character takes its
 * next step from the cell, and the test drives it on.
 */
#include <gtest/gtest.h>

#include "support/TileBench.h"
#include "tiles/SlidingGround.h"
#include "tiles/SlidingGroundCorner.h"
#include "tiles/SlidingGroundStraight.h"
#include "tileworld/Tags.h"

namespace grel {
namespace {
using test::TileBench;

class SlidingGroundTest : public ::testing::Test {
 protected:
  TileBench bench;
};

TEST_F(SlidingGroundTest, AStraightPieceTurnsAndPushesTheWayItsDirectionSays) {
  using D = SlidingGroundStraight::Direction;
  struct Case {
    D direction;
    float yaw;
    int h, v;
  };
  // Yaw turns the model's +z about the y axis: 0 faces +z, 90 faces +x, 180 faces -z and 270 faces
  // -x. LEFT_RIGHT therefore pairs yaw 90 with the push (1, 0).
  const Case cases[] = {
      {D::TOP_BOTTOM, 180, 0, -1}, {D::BOTTOM_TOP, 0, 0, 1}, {D::LEFT_RIGHT, 90, 1, 0}, {D::RIGHT_LEFT, 270, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.direction));
    auto* tile = bench.board.AddCell<SlidingGroundStraight>(0, 0);
    // A turn of 33 degrees matches no row of the table and the scale differs on each axis, so a
    // yaw left alone or a scale rewritten shows up below.
    tile->GetTransform().SetLocalEuler({0, 33, 0});
    tile->GetTransform().SetLocalScale({1, 2, 3});
    tile->currentDirection = c.direction;
    tile->InspectorUpdate();
    EXPECT_NEAR(tile->GetTransform().LocalEuler().y, c.yaw, 1e-3f) << "replacing the pattern's turn";
    EXPECT_EQ(tile->GetTransform().LocalScale(), Vec3(1, 2, 3)) << "a straight piece keeps its scale";
    EXPECT_EQ(tile->GetHorizontal(), c.h);
    EXPECT_EQ(tile->GetVertical(), c.v);
    // The model's +z, its arrows, points where it pushes.
    const Vec3 forward = tile->GetTransform().Forward();
    EXPECT_NEAR(forward.x, float(c.h), 1e-5f);
    EXPECT_NEAR(forward.z, float(c.v), 1e-5f);
  }
}

TEST_F(SlidingGroundTest, OneCornerModelServesAllEightTurns) {
  using D = SlidingGroundCorner::Direction;
  struct Case {
    D direction;
    float yaw;
    Vec3 scale;
    int h, v;
  };
  // Yaw alone cannot make both a left and a right turn from one mesh, so the scale mirrors it on x
  // or z. LEFT_TOP traced: the exit side (-1, 0, 0) becomes (1, 0, 0) under the x scale of -1, and
  // yaw 270 carries that to (0, 0, 1), the push with h 0 and v 1.
  const Case cases[] = {
      {D::TOP_LEFT, 0, {1, 1, 1}, -1, 0},       {D::TOP_RIGHT, 0, {-1, 1, 1}, 1, 0},
      {D::BOTTOM_LEFT, 0, {1, 1, -1}, -1, 0},   {D::BOTTOM_RIGHT, 0, {-1, 1, -1}, 1, 0},
      {D::LEFT_TOP, 270, {-1, 1, 1}, 0, 1},     {D::LEFT_BOTTOM, 90, {-1, 1, -1}, 0, -1},
      {D::RIGHT_TOP, 90, {1, 1, 1}, 0, 1},      {D::RIGHT_BOTTOM, 270, {1, 1, -1}, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.direction));
    auto* tile = bench.board.AddCell<SlidingGroundCorner>(0, 0);
    tile->GetTransform().SetLocalEuler({0, 10, 0});
    tile->currentDirection = c.direction;
    tile->InspectorUpdate();
    EXPECT_NEAR(tile->GetTransform().LocalEuler().y, c.yaw, 1e-3f);
    EXPECT_EQ(tile->GetTransform().LocalScale(), c.scale);
    EXPECT_EQ(tile->GetHorizontal(), c.h);
    EXPECT_EQ(tile->GetVertical(), c.v);
    // The model is entered from its +z side and left by its -x side: where those land in the
    // pattern says where the turn comes from and goes to.
    const Mat4& m = tile->GetTransform().LocalToWorld();
    // The w of 0 makes this a direction, so the cell's position drops out and only turn and scale
    // count.
    const Vec3 exit = Vec3(m * Vec4(-1, 0, 0, 0));
    EXPECT_NEAR(exit.x, float(c.h), 1e-5f);
    EXPECT_NEAR(exit.z, float(c.v), 1e-5f);
  }
}

TEST_F(SlidingGroundTest, EveryKindStepsInTheSameTimeAndAnUnknownDirectionChangesNothing) {
  auto* plain = bench.board.AddCell<SlidingGround>(0, 0);
  auto* straight = bench.board.AddCell<SlidingGroundStraight>(1, 0);
  auto* corner = bench.board.AddCell<SlidingGroundCorner>(2, 0);
  for (IDriveableTile* tile : std::initializer_list<IDriveableTile*>{plain, straight, corner})
    EXPECT_FLOAT_EQ(tile->GetMoveSpeed(), 0.35f);
  EXPECT_EQ(plain->GetHorizontal(), 0);
  EXPECT_EQ(plain->GetVertical(), 0) << "a plain tile left at zero gives no push";

  bench.board.Run(1);
  EXPECT_EQ(straight->GetVertical(), 1) << "the default straight piece pushes to the top";
  EXPECT_NEAR(straight->GetTransform().LocalEuler().y, 0.0f, 1e-4f);
  corner->currentDirection = SlidingGroundCorner::Direction(8);
  corner->horizontal = 0;
  // No turn in the corner table gives a scale of 2, so it survives only if the update leaves the
  // scale alone.
  corner->GetTransform().SetLocalScale({2, 2, 2});
  corner->InspectorUpdate();
  EXPECT_EQ(corner->GetTransform().LocalScale(), Vec3(2, 2, 2));
  EXPECT_EQ(corner->GetHorizontal(), 0);
}

TEST_F(SlidingGroundTest, ACharacterIsCarriedRoundACornerUntilGroundThatDoesNotSlide) {
  // From (0, 0) onto a straight piece pushing +x, a corner turning to +z, then plain ground.
  test::Board& board = bench.board;
  board.AddCell(0, 0);
  auto* straight = board.AddCell<SlidingGroundStraight>(1, 0, tags::kSlidingPlatform);
  straight->currentDirection = SlidingGroundStraight::Direction::LEFT_RIGHT;
  auto* corner = board.AddCell<SlidingGroundCorner>(2, 0, tags::kSlidingPlatform);
  corner->currentDirection = SlidingGroundCorner::Direction::LEFT_TOP;
  board.AddCell(2, 1);
  board.AddCell(2, 2);
  auto* hero = board.AddCharacter(0, 0);
  board.Run(1);

  hero->Step(1, 0);
  board.RunSeconds(0.42);
  ASSERT_EQ(hero->StandCell(), board.Cell(1, 0));
  EXPECT_EQ(hero->Horizontal(), 1);
  EXPECT_EQ(hero->Vertical(), 0);
  EXPECT_FLOAT_EQ(hero->moveTime, 0.35f);
  // A driver takes the step the ground set up; here the test drives.
  hero->Step(hero->Horizontal(), hero->Vertical());
  // Landing set moveTime to 0.35 s, so 0.37 s lets this step end with little to spare.
  board.RunSeconds(0.37);
  ASSERT_EQ(hero->StandCell(), board.Cell(2, 0));
  EXPECT_EQ(hero->Horizontal(), 0);
  EXPECT_EQ(hero->Vertical(), 1) << "the corner sends it on towards +z";
  hero->Step(hero->Horizontal(), hero->Vertical());
  board.RunSeconds(0.37);
  EXPECT_EQ(hero->StandCell(), board.Cell(2, 1));
  // Plain ground has to undo the sliding time, or the character would keep 0.35 s for its own
  // steps.
  EXPECT_FLOAT_EQ(hero->moveTime, hero->OriginalMoveTime());
  EXPECT_NEAR(glm::length(hero->GetTransform().Position() - board.CellWorld(2, 1) - Vec3(0, 1, 0)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace grel
