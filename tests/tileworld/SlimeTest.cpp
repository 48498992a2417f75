/*
 * Drives a slime on a small board through simulated time and counts the bullets that appear in its
 * pool. A test chooses the player's cell, the movement style and the obstacles, runs frames, then
 * compares the shot count with the slime's own aim and countdown. Firing needs a finished wait, a
 * player straight ahead in range, a clear line and running time, and the tests withhold one or
 * more of these.
 */
#include <gtest/gtest.h>

#include "platform/data/TemplateStore.h"
#include "platform/physics/PhysicsTypes.h"
#include "support/Board.h"
#include "tileworld/Bullet.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/Slime.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {
using test::Board;
using Style = GrelCharacterController::MovementStyle;

// A slime on a board of cells x in [-1, 1], z in [-2, 3], facing +z, with a mark tagged
// "Player" to aim at and a pool of bullets.
struct SlimeBoard {
  Board board;
  GrelObjectPool* pool = nullptr;
  SceneObject* bulletPrefab = nullptr;
  GrelAIController* enemy = nullptr;
  Slime* slime = nullptr;
  SceneObject* player = nullptr;

  // Types are registered before the bullet template and the slime are built, and the static pool
  // reference is cleared before this board's pool is created. The barrel is a child of the enemy,
  // 0.9 ahead of it, so it moves and turns with it.
  SlimeBoard(int playerX, int playerZ, Style style = Style::DISCRETE_JUMP) {
    RegisterTileWorldTypes();
    RegisterPhysicsTypes();  // template copies take their colliders' and bodies' fields
    GrelObjectPool::instance.Reset();
    for (int z = -2; z <= 3; ++z) board.AddRow(-1, 1, z);
    pool = board.world.CreateObject("Pool")->AddComponent<GrelObjectPool>();
    bulletPrefab = TemplateStore::NewObject("SlimeBall");
    auto* box = bulletPrefab->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {0.4f, 0.4f, 0.4f};
    bulletPrefab->AddComponent<Body>()->isKinematic = true;
    bulletPrefab->AddComponent<Bullet>();
    player = board.world.CreateObject("Player");
    player->SetTag("Player");
    player->GetTransform().SetPosition(board.CellWorld(playerX, playerZ) + Vec3(0, 1, 0));
    enemy = board.AddCharacter<GrelAIController>(0, 0, "Slime");
    enemy->movementStyle = style;
    SceneObject* barrel = board.world.CreateObject("Barrel", &enemy->GetTransform());
    barrel->GetTransform().SetLocalPosition({0, 0, 0.9f});
    slime = enemy->GetSceneObject().AddComponent<Slime>();
    slime->barrel = Ref<Transform>(&barrel->GetTransform());
    slime->bullet = Ref<Transform>(&bulletPrefab->GetTransform());
  }
  // Takes the length of the pool's list under the prefab's name. Using find instead of the index
  // operator keeps the question from adding an empty list; no list counts as zero shots.
  int Shots() {
    auto it = pool->myPool.find("SlimeBall");
    return it == pool->myPool.end() ? 0 : int(it->second.size());
  }
};

TEST(SlimeTest, ItFiresOnlyAtAPlayerStraightAheadWithinRange) {
  const struct {
    const char* name;
    int x, z;
    bool fires;
  } cases[] = {
      {"TwoCellsAhead", 0, 2, true}, {"OneCellAhead", 0, 1, true}, {"ThreeCellsAhead", 0, 3, false},
      {"OneCellToTheSide", 1, 2, false}, {"Diagonal", 1, 1, false}, {"Behind", 0, -2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SlimeBoard s(c.x, c.z);
    // None by 0.9 s and one by 1.1 s puts the first shot between the two checks. At most about 0.2
    // s of the next wait can then have passed when TimeToFire is read.
    s.board.RunSeconds(0.9);
    EXPECT_EQ(s.Shots(), 0) << "not before attackTime";
    s.board.RunSeconds(0.2);
    EXPECT_EQ(s.slime->PlayerInRange(), c.fires);
    ASSERT_EQ(s.Shots(), c.fires ? 1 : 0);
    if (!c.fires) continue;
    EXPECT_GT(s.slime->TimeToFire(), 0.8f) << "the wait starts again";
    Transform& shot = *s.pool->myPool["SlimeBall"][0];
    EXPECT_NEAR(shot.Forward().z, 1.0f, 1e-4f) << "it flies the barrel's way";
    Bullet* bullet = shot.GetSceneObject().GetComponent<Bullet>();
    EXPECT_EQ(bullet->maxDistanceInTiles, 3.0f);
    EXPECT_EQ(bullet->moveSpeed, 10.0f);
  }
}

TEST(SlimeTest, ABarrierInTheWayHoldsTheShotUntilTheFirstFrameItIsGone) {
  SlimeBoard s(0, 2);
  SceneObject* wall = s.board.AddBarrier(0, 1);
  s.board.RunSeconds(1.5);
  EXPECT_TRUE(s.slime->PlayerInRange());
  EXPECT_EQ(s.Shots(), 0);
  EXPECT_LT(s.slime->TimeToFire(), 0.0f) << "ready, and staying ready";
  wall->SetActive(false);
  s.board.Run(1);
  EXPECT_EQ(s.Shots(), 1);
}

TEST(SlimeTest, AHoppingSlimeAimsOnlyWhileItStandsAndAWalkingOneAlsoOnItsWay) {
  for (Style style : {Style::DISCRETE_JUMP, Style::CONTINUOS_JUMP, Style::DISCRETE_WALK}) {
    SCOPED_TRACE(int(style));
    const bool hops = style != Style::DISCRETE_WALK;
    SlimeBoard s(0, 3, style);
    s.enemy->activate = true;  // it steps towards the player at once, which stays straight ahead
    s.slime->attackTime = 0.1f;
    // The player stands three cells ahead, one more than the default range reached in the cases
    // above.
    s.slime->attackTileRange = 3;
    s.board.Run(1);
    ASSERT_FALSE(s.enemy->idle);
    int shotsOnTheWay = 0;
    while (!s.enemy->idle) {
      s.board.Run(1);
      // The count is kept while the step is still under way, so a shot in the frame that ends it
      // is not taken for one fired in motion.
      if (!s.enemy->idle) shotsOnTheWay = s.Shots();
    }
    EXPECT_EQ(shotsOnTheWay > 0, !hops);
    s.board.Run(2);
    EXPECT_GT(s.Shots(), 0) << "standing, it fires";
  }
}

TEST(SlimeTest, PausedItHoldsItsShotAndFiresWhenTheGameGoesOn) {
  SlimeBoard s(0, 2);
  SceneObject* wall = s.board.AddBarrier(0, 1);
  s.board.RunSeconds(1.5);  // ready, but the line is blocked
  s.board.world.SetTimeScale(0);
  wall->SetActive(false);
  // The wait is over and the line is clear during these frames, so the stopped time alone holds
  // the shot back.
  s.board.Run(10);
  EXPECT_EQ(s.Shots(), 0) << "no shot hangs at the barrel of a paused game";
  s.board.world.SetTimeScale(1);
  s.board.Run(1);
  EXPECT_EQ(s.Shots(), 1);
}

}  // namespace
}  // namespace grel
