#include <gtest/gtest.h>

#include <vector>

#include "support/TileBench.h"
#include "tiles/MovingPlatform.h"
#include "tileworld/Tags.h"

namespace grel {
namespace {
using test::TileBench;

class MovingPlatformTest : public ::testing::Test {
 protected:
  // A platform tile whose model has its "Base", "Rail" and "AudioSource" parts.
  MovingPlatform* AddPlatform(int positive, int negative, bool movePositive = true) {
    MovingPlatform* tile = bench.board.AddCell<MovingPlatform>(0, 0);
    tile->positiveMoves = positive;
    tile->negativeMoves = negative;
    tile->movePositive = movePositive;
    base = bench.AddPart(*tile, "Base");
    base->GetTransform().SetLocalPosition({1, 2, 3});
    rail = bench.AddPart(*tile, "Rail");
    rail->GetTransform().SetLocalScale({100, 0.5f, 0.25f});
    bench.AddAudio(*tile, "platform");
    tile->Initialize();
    return tile;
  }
  float X() const { return base->GetTransform().LocalPosition().x; }
  // Frames until the platform next stands still at a new place; returns that place.
  float NextStop(int& frames) {
    frames = 0;
    float last = X();
    bool moved = false;
    for (int i = 0; i < 2000; ++i) {
      bench.board.Run(1, TileBench::kFrame);
      ++frames;
      const float now = X();
      if (now != last) moved = true;
      else if (moved) return now;
      last = now;
    }
    ADD_FAILURE() << "the platform never came to rest";
    return last;
  }

  TileBench bench;
  SceneObject* base = nullptr;
  SceneObject* rail = nullptr;
};

TEST_F(MovingPlatformTest, TheFirstTripGoesToOneEndThenItShuttlesTheWholeRail) {
  MovingPlatform* tile = AddPlatform(2, 1);
  EXPECT_EQ(base->GetTransform().LocalPosition(), Vec3(0, 0, 0)) << "the platform starts on its home cell";
  struct Stop {
    float x;
    float seconds;  // travel time at 4 units per second
  };
  // tiledSize 2: 0 -> 4, then 4 -> -2 -> 4 -> -2, each 6-unit trip in 1.5 s.
  const std::vector<Stop> stops = {{4, 1.0f}, {-2, 1.5f}, {4, 1.5f}, {-2, 1.5f}};
  for (std::size_t i = 0; i < stops.size(); ++i) {
    SCOPED_TRACE(i);
    int frames = 0;
    EXPECT_FLOAT_EQ(NextStop(frames), stops[i].x);
    // Travel plus the 0.3 s rest before it (none before the first trip), within a frame or two.
    const float expected = stops[i].seconds + (i == 0 ? 0.0f : 0.3f);
    EXPECT_NEAR(frames * TileBench::kFrame, expected, 2.5 * TileBench::kFrame);
    EXPECT_EQ(tile->Target().x, stops[i].x);
  }
  EXPECT_EQ(bench.Played("platform"), 4) << "a thud at each arrival";
}

TEST_F(MovingPlatformTest, StartingTowardsTheNegativeEndGoesThereFirst) {
  AddPlatform(2, 1, false);
  int frames = 0;
  EXPECT_FLOAT_EQ(NextStop(frames), -2);
  EXPECT_FLOAT_EQ(NextStop(frames), 4);
}

TEST_F(MovingPlatformTest, APlatformWithNoMovesStaysButArrivesEveryDelay) {
  MovingPlatform* tile = AddPlatform(0, 0);
  tile->platformChangeDelay = 0.25f;
  bench.board.Run(1, TileBench::kFrame);
  EXPECT_EQ(bench.Played("platform"), 1) << "the first trip ends at once";
  bench.board.RunSeconds(1.0, TileBench::kFrame);
  EXPECT_EQ(bench.Played("platform"), 5) << "then once every 0.25 s";
  EXPECT_EQ(X(), 0.0f);
}

TEST_F(MovingPlatformTest, TheAxisSetsTheTilesTurnWhateverThePatternGaveIt) {
  struct Case {
    MovingPlatform::Direction axis;
    float yaw;
    Vec3 firstTripHeading;  // in the pattern's frame
  };
  for (const Case& c : {Case{MovingPlatform::Direction::Horizontal, 0, {1, 0, 0}},
                        Case{MovingPlatform::Direction::Vertical, 90, {0, 0, -1}}}) {
    SCOPED_TRACE(c.yaw);
    MovingPlatform* tile = AddPlatform(1, 0);
    tile->GetTransform().SetLocalEuler({0, 45, 0});
    tile->movingDirection = c.axis;
    tile->InspectorUpdate();
    EXPECT_NEAR(tile->GetTransform().LocalEuler().y, c.yaw, 1e-3f);
    const Vec3 home = base->GetTransform().Position();
    bench.board.RunSeconds(0.7, TileBench::kFrame);  // there in 0.5 s, resting until 0.8 s
    const Vec3 moved = base->GetTransform().Position() - home;
    EXPECT_NEAR(glm::length(moved - c.firstTripHeading * 2.0f), 0.0f, 1e-4f);
    bench.board.world.Destroy(&tile->GetSceneObject());
    bench.board.Run(1);
  }
}

TEST_F(MovingPlatformTest, TheRailSpansEveryCellThePlatformVisits) {
  struct Case {
    int positive, negative;
    float scaleX, x;
  };
  for (const Case& c : {Case{2, 1, 400, 1}, Case{0, 0, 100, 0}, Case{0, 3, 400, -3}, Case{1, 1, 300, 0}}) {
    SCOPED_TRACE(std::to_string(c.positive) + " and " + std::to_string(c.negative));
    MovingPlatform* tile = AddPlatform(c.positive, c.negative);
    EXPECT_EQ(rail->GetTransform().LocalScale(), Vec3(c.scaleX, 0.5f, 0.25f)) << "y and z scale are kept";
    EXPECT_EQ(rail->GetTransform().LocalPosition(), Vec3(c.x, 0, 0));
    bench.board.world.Destroy(&tile->GetSceneObject());
    bench.board.Run(1);
  }
}

TEST_F(MovingPlatformTest, ACharacterRidesThePlatformAndStepsOffAtTheFarEnd) {
  // Ground at x = 0; the platform's home at x = 1 with two moves to x = 3; ground at x = 4.
  bench.board.AddCell(0, 0);
  bench.board.AddCell(4, 0);
  MovingPlatform* tile = bench.board.AddCell<MovingPlatform>(1, 0);
  tile->positiveMoves = 2;
  tile->platformChangeDelay = 1.0f;
  // The board gives the tile a plain cell as its model: the moving cell is a "Base" part under
  // it, as in the template, and the model's own cell is taken away.
  SceneObject* cellObject = &tile->myPrefab->GetSceneObject();
  SceneObject* part = bench.AddPart(*tile, "Base");
  part->SetLayer(test::kGround);
  part->SetTag(tags::kMovingPlatform);
  auto* box = part->AddComponent<BoxCollider>();
  box->center = {0, -0.45f, 0};
  box->size = {2, 1, 2};
  part->AddComponent<GroundCollider>();
  cellObject->GetComponent<BoxCollider>()->SetEnabled(false);
  bench.board.world.Destroy(cellObject->GetComponent<GroundCollider>());
  bench.board.Run(1);
  tile->Initialize();

  auto* hero = bench.board.AddCharacter(0, 0);
  bench.board.Run(1);
  // The platform has left for x = 3 (1 s there, 1 s of rest, 1 s back): be there when it is home.
  bench.board.RunSeconds(3.2);
  hero->Step(1, 0);
  bench.board.RunSeconds(0.45);
  ASSERT_EQ(hero->GetTransform().Parent(), &part->GetTransform()) << "on board";
  EXPECT_EQ(hero->Horizontal(), 0) << "a platform drops the rider's direction";
  bench.board.RunSeconds(1.5);
  EXPECT_NEAR(hero->GetTransform().Position().x, bench.board.CellWorld(3, 0).x, 0.05f) << "carried to the far end";
  hero->Step(1, 0);
  bench.board.RunSeconds(0.5);
  EXPECT_EQ(hero->StandCell(), bench.board.Cell(4, 0)) << "stepped off onto the ground beyond";
  EXPECT_NEAR(hero->GetTransform().Position().x, bench.board.CellWorld(4, 0).x, 0.05f);
}

}  // namespace
}  // namespace grel
