/*
 * Puts enemies on small boards for a few frames and checks how they choose their steps: which
 * neighbour they take, which cells are barred to them, how long they stand between steps and where
 * each kind of target lies. A test sets up the enemy and the player before the first Run, because
 * the first choice comes in that frame, then reads the target cell, the stored direction and the
 * idle flag. The flip flags are static and outlive a board, so the fixture clears them before and
 * after each test. Delays of 0.5 s with frames of 0.125 s are exact in binary, so a wait ends on a
 * known frame.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"
#include "support/Board.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/IEnemySpawner.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {
using test::Board;

// An enemy whose last direction a test can set before its first choice.
class TestEnemy : public GrelAIController {
 public:
  // Stands in for a step already taken: the choice reads the stored direction to tell which way is
  // straight back.
  void Face(int h, int v) { SetDirection(h, v); }
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTileWorldTypes();
    SetFlips(false);
  }
  void TearDown() override { SetFlips(false); }
  static void SetFlips(bool on) {
    // Both flags are set together because they go with a board turned half round, which reverses
    // both axes.
    GrelCharacterController::flipHorizontalInput = on;
    GrelCharacterController::flipVerticalInput = on;
  }
};

// A 5 x 5 board, optionally turned half round as the floor mode lays its patterns.
void AddSquare(Board& board, bool turned) {
  // On a turned board a cell's x and z grow towards world -x and -z. Positions must therefore come
  // from CellWorld rather than be worked out from the indices.
  if (turned) board.frame->GetTransform().SetLocalEuler({0, 180, 0});
  for (int z = 0; z <= 4; ++z) board.AddRow(0, 4, z);
}

// Something tagged "Player" to aim at, with no cell of its own.
SceneObject* AddPlayerMark(Board& board, const Vec3& at) {
  // The mark claims no cell, so it can lie far outside the board and never blocks a step by
  // itself.
  SceneObject* mark = board.world.CreateObject("PlayerMark");
  mark->SetTag("Player");
  mark->GetTransform().SetPosition(at);
  return mark;
}

TestEnemy* AddEnemy(Board& board, int x, int z) {
  auto* enemy = board.AddCharacter<TestEnemy>(x, z, "Enemy");
  // Without this the enemy stands still for good, as the test of the idle pose shows.
  enemy->activate = true;
  return enemy;
}

// Steps are given in world terms and directions in the board frame. The two agree on a plain board
// and have opposite signs on a flipped one: a world step of (0, -1) is stored as (0, 1).
struct ChoiceCase {
  const char* name;
  bool flipped;      // both board flips set, on a board turned half round
  int lastH, lastV;  // the last direction, in the board frame
  int targetX, targetZ;  // where the player is, in world cells from the enemy
  int stepX, stepZ;      // the world step expected
  int storedH, storedV;  // the direction it keeps, in the board frame
};

// Together the ties fix the order -x, -z, +z, +x. With the target at (-2, -2), the steps to -x and
// to -z both leave a squared distance of 1 + 4 = 5, and -x wins. With the target at (5, 0) after a
// step to -x, +x is barred as the way back, both z steps leave 25 + 1 = 26, and -z wins.
TEST_F(EnemyTest, TheChoiceIsTheClosestNeighbourInOrderNeverStraightBack) {
  const ChoiceCase cases[] = {
      {"HeadsForThePlayer", false, 0, 0, -5, 0, -1, 0, -1, 0},
      {"TieGoesToMinusXBeforeMinusZ", false, 0, 0, -2, -2, -1, 0, -1, 0},
      {"TieGoesToPlusZBeforePlusX", false, 0, 0, 2, 2, 0, 1, 0, 1},
      {"TieGoesToMinusZBeforePlusZ", false, -1, 0, 5, 0, 0, -1, 0, -1},
      {"NoTurningBackAfterPlusX", false, 1, 0, -5, 0, 0, -1, 0, -1},
      {"NoTurningBackAfterMinusZ", false, 0, -1, 0, 5, -1, 0, -1, 0},
      {"FlippedExcludesTheWorldStepJustTaken", true, -1, 0, 5, 0, 0, -1, 0, 1},
      {"FlippedMayGoBackInWorldTerms", true, -1, 0, -5, 0, -1, 0, 1, 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetFlips(c.flipped);
    Board board;
    AddSquare(board, c.flipped);
    const Vec3 from = board.CellWorld(2, 2) + Vec3(0, 1, 0);
    // Cells are two units apart, so a target five cells away lies ten units off and outside the 5
    // x 5 board. The start is one unit above the cell, the height at which a character stands.
    AddPlayerMark(board, from + 2.0f * Vec3(float(c.targetX), 0, float(c.targetZ)));
    TestEnemy* enemy = AddEnemy(board, 2, 2);
    // The last direction must be in place before the first frame. In the flipped cases (-1, 0)
    // means a world step to +x, so it is +x that is excluded and going back to -x is allowed.
    enemy->Face(c.lastH, c.lastV);
    board.Run(1);
    ASSERT_FALSE(enemy->idle) << "the first choice comes at once";
    EXPECT_EQ(enemy->Horizontal(), c.storedH);
    EXPECT_EQ(enemy->Vertical(), c.storedV);
    ASSERT_NE(enemy->TargetCell(), nullptr);
    ExpectNear(enemy->TargetCell()->GetTransform().Position(),
               board.CellWorld(2, 2) + 2.0f * Vec3(float(c.stepX), 0, float(c.stepZ)));
  }
}

// The cell under test, (1, 2), is the neighbour nearest to the player. If it is barred, (2, 1) and
// (2, 3) are equally near and the one at -z is taken, so a single expected cell shows whether the
// bar held.
TEST_F(EnemyTest, ClaimedCellsMovingPlatformsBarriersAndHolesAreNeverEntered) {
  enum Kind { Plain, Claimed, Platform, Barrier, Hole, Unmarked };
  const struct {
    const char* name;
    Kind kind;
    bool barred;
  } cases[] = {
      {"PlainGround", Plain, false},       {"ClaimedCell", Claimed, true}, {"MovingPlatform", Platform, true},
      {"BarrierOnTheCell", Barrier, true}, {"Hole", Hole, true},           {"GroundWithoutACell", Unmarked, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    for (int z = 0; z <= 4; ++z)
      for (int x = 0; x <= 4; ++x)
        if (x != 1 || z != 2) board.AddCell(x, z);
    if (c.kind == Platform) board.AddCell(1, 2, "MovingPlatform");
    else if (c.kind != Hole && c.kind != Unmarked) board.AddCell(1, 2);
    // The claim is set by hand, with no character on the cell, so the flag alone must keep the
    // enemy out.
    if (c.kind == Claimed) board.Cell(1, 2)->occupied = true;
    if (c.kind == Barrier) board.AddBarrier(1, 2);
    // The slab is on the ground layer and has a collider of a cell's width, but carries no cell.
    // Finding ground is thus not enough for a step; there must be a cell to claim.
    if (c.kind == Unmarked) {
      SceneObject* slab = board.world.CreateObject("Slab");
      slab->SetLayer(test::kGround);
      slab->GetTransform().SetPosition(board.CellWorld(1, 2));
      slab->AddComponent<BoxCollider>()->size = {2, 1, 2};
    }
    AddPlayerMark(board, board.CellWorld(-5, 2) + Vec3(0, 1, 0));
    TestEnemy* enemy = AddEnemy(board, 2, 2);
    board.Run(1);
    ASSERT_NE(enemy->TargetCell(), nullptr);
    EXPECT_EQ(enemy->TargetCell(), c.barred ? board.Cell(2, 1) : board.Cell(1, 2));
  }
}

TEST_F(EnemyTest, NextToThePlayerItNeverStepsOntoThePlayersCell) {
  Board board;
  AddSquare(board, false);
  // The player is a real character here, not a mark, because it has to claim the cell it stands
  // on.
  auto* player = board.AddCharacter(2, 2, "Player");
  player->GetSceneObject().SetTag("Player");
  TestEnemy* enemy = AddEnemy(board, 2, 0);
  enemy->movementDelay = 0.2f;
  board.Run(1);
  GroundCollider* playerCell = board.Cell(2, 2);
  ASSERT_EQ(player->StandCell(), playerCell);
  int framesAlongside = 0;
  for (int frame = 0; frame < 600; ++frame) {
    board.Run(1);
    ASSERT_NE(enemy->TargetCell(), playerCell) << "frame " << frame;
    ASSERT_NE(enemy->StandCell(), playerCell) << "frame " << frame;
    Vec3 d = enemy->GetTransform().Position() - player->GetTransform().Position();
    // Neighbouring cells are 2 units apart, which squares to 4, and the extra 0.01 allows for
    // rounding. A diagonal neighbour would give 8 and is not counted. The count proves that the
    // enemy had the chance to step onto the player.
    if (enemy->idle && glm::dot(d, d) < 4.01f) ++framesAlongside;
  }
  EXPECT_GT(framesAlongside, 0) << "it did come next to the player";
}

TEST_F(EnemyTest, BoxedInItSnapsOntoItsCellAndTriesAgainOneDelayLater) {
  Board board;
  AddSquare(board, false);
  // The barriers stand on all four neighbours. The one on (1, 2) is made first, and the lookup by
  // name further down relies on that.
  for (auto [x, z] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}}) board.AddBarrier(x, z);
  AddPlayerMark(board, board.CellWorld(-5, 2));
  TestEnemy* enemy = AddEnemy(board, 2, 2);
  enemy->movementDelay = 0.5f;
  board.Run(1, 0.125);  // the first choice finds nothing
  EXPECT_TRUE(enemy->idle);
  // A failed choice starts the count again from zero, so the enemy waits a whole delay instead of
  // trying every frame.
  EXPECT_EQ(enemy->CurrentMovementDelay(), 0.0f);
  // The push takes the enemy off its cell's centre, so the position check below can tell a snap
  // from never having moved.
  enemy->GetTransform().Translate({0.3f, 0, -0.2f});
  // Four frames of 0.125 s fill the delay of 0.5 s, and the choice itself is made in the frame
  // after them. The same count of four and one is used again once the way is free.
  board.Run(4, 0.125);  // the wait
  board.Run(1, 0.125);  // the next choice finds nothing either
  EXPECT_TRUE(enemy->idle);
  ExpectNear(enemy->GetTransform().Position(), board.CellWorld(2, 2) + Vec3(0, 1, 0));
  EXPECT_EQ(enemy->CurrentMovementDelay(), 0.0f);

  // Free the way towards the player: the next try comes after a whole delay.
  board.world.FindByName("Wall")->SetActive(false);  // the one on (1, 2)
  board.Run(4, 0.125);
  EXPECT_TRUE(enemy->idle) << "still waiting";
  board.Run(1, 0.125);
  EXPECT_FALSE(enemy->idle);
  EXPECT_EQ(enemy->TargetCell(), board.Cell(1, 2));
}

// The row has only two cells, so from (1, 0) there is a hole towards the player and the only
// neighbour is the one it came from. The failed choice clears the direction; with no direction
// stored nothing counts as back, and the next choice may take (0, 0).
TEST_F(EnemyTest, WhenTheOnlyWayIsBackItStopsOnceAndStepsBackAfterTheNextDelay) {
  Board board;
  board.AddRow(0, 1, 0);
  AddPlayerMark(board, board.CellWorld(5, 0));
  TestEnemy* enemy = AddEnemy(board, 1, 0);
  enemy->movementDelay = 0.5f;
  enemy->Face(1, 0);  // it came from (0, 0)
  board.Run(1, 0.125);
  EXPECT_TRUE(enemy->idle);
  EXPECT_EQ(enemy->Horizontal(), 0) << "no direction found: it is cleared";
  board.Run(4, 0.125);
  EXPECT_TRUE(enemy->idle);
  board.Run(1, 0.125);
  EXPECT_FALSE(enemy->idle);
  EXPECT_EQ(enemy->TargetCell(), board.Cell(0, 0));
}

// The step and the delay both last 0.5 s. If the delay also ran during the step, it would be used
// up on arrival and the enemy would leave at once, not after four frames of standing.
TEST_F(EnemyTest, TheWaitIsCountedOnlyWhileItStands) {
  Board board;
  board.AddRow(0, 4, 0);
  AddPlayerMark(board, board.CellWorld(9, 0));
  TestEnemy* enemy = AddEnemy(board, 0, 0);
  enemy->movementDelay = 0.5f;
  enemy->moveTime = 0.5f;
  board.Run(1, 0.125);  // the first step starts at once
  ASSERT_FALSE(enemy->idle);
  int frames = 0;
  while (!enemy->idle && frames < 20) board.Run(1, 0.125), ++frames;
  ASSERT_TRUE(enemy->idle);
  EXPECT_EQ(enemy->StandCell(), board.Cell(1, 0));
  board.Run(4, 0.125);
  EXPECT_TRUE(enemy->idle) << "a whole delay of standing after the step ended";
  board.Run(1, 0.125);
  EXPECT_FALSE(enemy->idle);
}

// Four cells are eight units along the player's facing: from (10, 1, 4) with a yaw of 90 the aim
// is (18, 1, 4). The board has one cell, so no step is possible, yet the target is still worked
// out.
TEST_F(EnemyTest, TheAmbusherAimsFourCellsAheadOfWhereThePlayerFaces) {
  const struct {
    float yaw;
    Vec3 ahead;
  } cases[] = {{0, {0, 0, 8}}, {90, {8, 0, 0}}, {-90, {-8, 0, 0}}, {180, {0, 0, -8}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaw);
    Board board;
    board.AddCell(0, 0);
    SceneObject* player = AddPlayerMark(board, {10, 1, 4});
    player->GetTransform().SetEuler({0, c.yaw, 0});
    TestEnemy* enemy = AddEnemy(board, 0, 0);
    enemy->targetType = GrelAIController::TargetType::Type2;
    board.Run(1);
    ExpectNear(enemy->TargetPosition(), Vec3(10, 1, 4) + c.ahead);
  }
}

// One near axis is enough, and the limit of 16 units is included: (16, 40) roams, while (16.5,
// -40) is too far on both axes and aims at the player itself.
TEST_F(EnemyTest, TheWandererRoamsNearThePlayerWithinEightCellsOnEitherAxisAndHeadsForItBeyond) {
  const struct {
    const char* name;
    Vec3 offset;  // player minus enemy, world units (eight cells are 16)
    bool roams;
  } cases[] = {
      {"CloseOnX", {16, 0, 40}, true},
      {"CloseOnZ", {40, 0, -16}, true},
      {"CloseOnBoth", {3, 0, 2}, true},
      {"FarOnBoth", {16.5f, 0, -40}, false},
      {"FarBehind", {-40, 0, -40}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fixed seed gives the same random points on every run, so the check for five different ones
    // cannot fail by chance.
    Random::Seed(7);
    Board board;
    board.AddCell(0, 0);  // boxed in, so it chooses afresh every frame
    const Vec3 player = board.CellWorld(0, 0) + Vec3(0, 1, 0) + c.offset;
    AddPlayerMark(board, player);
    TestEnemy* enemy = AddEnemy(board, 0, 0);
    enemy->targetType = GrelAIController::TargetType::Type3;
    enemy->movementDelay = 0;
    std::set<std::pair<float, float>> targets;
    for (int i = 0; i < 5; ++i) {
      board.Run(1);
      Vec3 t = enemy->TargetPosition();
      targets.insert({t.x, t.z});
      EXPECT_FLOAT_EQ(t.y, player.y);
      // While roaming, the aim stays within a circle of 16 units round the player, at the player's
      // height; the small extra allows for rounding.
      if (c.roams) EXPECT_LE(glm::length(t - player), 16.0f + 1e-3f);
      else ExpectNear(t, player);
    }
    EXPECT_EQ(targets.size(), c.roams ? 5u : 1u) << "a new point at every choice while it roams";
  }
}

TEST_F(EnemyTest, ItKeepsItsIdlePoseWhenSwitchedOffPausedOrWithoutAPlayer) {
  enum Why { Inactive, Paused, NoPlayer, PlayerGone };
  for (Why why : {Inactive, Paused, NoPlayer, PlayerGone}) {
    SCOPED_TRACE(int(why));
    Board board;
    board.AddRow(0, 2, 0);
    SceneObject* player = why == NoPlayer ? nullptr : AddPlayerMark(board, board.CellWorld(9, 0));
    TestEnemy* enemy = AddEnemy(board, 0, 0);
    enemy->activate = why != Inactive;
    // With the time scale at zero frames still run, but no time passes for the enemy.
    if (why == Paused) board.world.SetTimeScale(0);
    if (why == PlayerGone) {
      board.Run(1);
      // The player goes while the enemy is on its first step. That step is finished, so the enemy
      // ends on (1, 0) rather than between two cells.
      board.world.Destroy(player);
      board.RunSeconds(1);  // the first step ends; the player is gone before the next choice
      ASSERT_EQ(enemy->StandCell(), board.Cell(1, 0));
    }
    board.RunSeconds(3);
    EXPECT_TRUE(enemy->idle);
    EXPECT_EQ(enemy->StandCell(), why == PlayerGone ? board.Cell(1, 0) : board.Cell(0, 0));
  }
}

// Records the enemies that told it they are gone.
class RecordingSpawner : public Behaviour, public IEnemySpawner {
 public:
  // The list belongs to the test and outlives the spawner. Its pointers are only compared, never
  // read through, because the enemies they name are already destroyed.
  std::vector<Transform*>* removed = nullptr;
  void RemoveSpawnedEnemy(Transform& enemy) override { removed->push_back(&enemy); }
};

TEST_F(EnemyTest, ADestroyedEnemyLeavesItsSpawnPointsList) {
  Board board;
  board.AddRow(0, 1, 0);
  std::vector<Transform*> removed;
  auto* spawner = board.world.CreateObject("Spawner")->AddComponent<RecordingSpawner>();
  spawner->removed = &removed;
  TestEnemy* raised = AddEnemy(board, 0, 0);
  raised->mySpawnPoint = Ref<IEnemySpawner>(spawner);
  TestEnemy* placed = AddEnemy(board, 1, 0);  // placed in a pattern: no spawn point
  Transform* raisedTransform = &raised->GetTransform();
  board.Run(1);
  board.world.Destroy(&raised->GetSceneObject());
  board.world.Destroy(&placed->GetSceneObject());
  // A frame is run after Destroy so that the removal has taken effect before the list is read.
  board.Run(1);
  EXPECT_EQ(removed, std::vector<Transform*>{raisedTransform});

  // A spawn point that went first is simply not told.
  TestEnemy* orphan = AddEnemy(board, 0, 0);
  orphan->mySpawnPoint = Ref<IEnemySpawner>(spawner);
  board.Run(1);
  // The spawner goes a frame before the orphan, so the orphan's reference is already empty when it
  // is destroyed in turn.
  board.world.Destroy(&spawner->GetSceneObject());
  board.Run(1);
  board.world.Destroy(&orphan->GetSceneObject());
  board.Run(1);
  EXPECT_EQ(removed.size(), 1u);
}

}  // namespace
}  // namespace grel
