/*
 * Steps a spawn point frame by frame through its cycle: countdown, enemy made on the sunk lift,
 * lift up, enemy switched on, lift down again. The other tests check what holds that cycle back:
 * an occupied lift, a full list of live enemies, or no player. Tests that want enemies lay the
 * player's mark before the first frame, add a spawner, then advance with Run or RunUntil, whose
 * frame counts are compared with times at 60 frames a second.
 */
#include <gtest/gtest.h>

#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/LayerNames.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "support/TileBench.h"
#include "tiles/EnemySpawnPoint.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GroundCollider.h"

namespace grel {
namespace {
using test::TileBench;

// The spawn point as its template builds it, on a board of plain cells, with an enemy template
// of our own that walks towards a mark tagged "Player".
class EnemySpawnPointTest : public ::testing::Test {
 protected:
  // The bench member is constructed before this runs, so the types are already registered when
  // components are added here and when the spawn point's template is loaded.
  void SetUp() override {
    ResourceText::SetRoot(GREL_RESOURCE_DIR);
    LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
    grunt = TemplateStore::NewObject("Grunt");
    grunt->SetLayer(test::kCharacter);
    auto* box = grunt->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {0.9f, 0.9f, 0.9f};
    grunt->AddComponent<Body>()->isKinematic = true;
    auto* ai = grunt->AddComponent<GrelAIController>();
    // A mask has one bit per layer, so the layer's number is shifted into place rather than
    // assigned.
    ai->groundLayerMask.value = 1u << test::kGround;
    ai->barrierLayerMask.value = 1u << test::kBarrier;
    ai->movementDelay = 0.5f;
    ai->moveTime = 0.3f;
  }
  // Returns null after recording a failure when the template cannot be loaded. That failure does
  // not stop the test, so callers assert on the result before using it.
  EnemySpawnPoint* AddSpawnPoint(int x, int z) {
    SceneObject* source = TemplateStore::Load("Templates/Tiles/EnemySpawnPoint");
    if (!source) {
      std::string why;
      for (const LogEntry& e : Log::Captured()) why += e.text + "\n";
      ADD_FAILURE() << "no spawn point template:\n" << why;
      return nullptr;
    }
    SceneObject* copy = bench.board.world.Copy(*source, &bench.board.frame->GetTransform());
    // Cells are 2 units apart in the board frame's own space: cell (2, 1) lies at local (4, 0, 2).
    copy->GetTransform().SetLocalPosition({2.0f * x, 0, 2.0f * z});
    auto* spawner = copy->GetComponent<EnemySpawnPoint>();
    // Replaces whatever list the template brought, which makes the choice of enemy certain.
    spawner->spawnEnemyTypes = {Ref<Transform>(&grunt->GetTransform())};
    return spawner;
  }
  SceneObject* AddPlayerMark(int x, int z) {
    SceneObject* mark = bench.board.world.CreateObject("Mark");
    mark->SetTag("Player");
    mark->GetTransform().SetPosition(bench.board.CellWorld(x, z) + Vec3(0, 1, 0));
    return mark;
  }
  // Null both for an index past the end of the list and for an entry whose reference has gone
  // empty.
  GrelAIController* Enemy(const EnemySpawnPoint& s, std::size_t i) const {
    if (i >= s.activeSpawnedEnemies.size() || !s.activeSpawnedEnemies[i]) return nullptr;
    return s.activeSpawnedEnemies[i]->GetSceneObject().GetComponent<GrelAIController>();
  }
  // Tests compare the shared pointer itself, so they check which material object is in place, not
  // how it looks.
  const std::shared_ptr<Material>& LightsMaterial(const EnemySpawnPoint& s) const {
    return s.Lights()->GetSceneObject().GetComponent<MeshDrawer>()->material;
  }
  void Run(int frames) { bench.board.Run(frames, TileBench::kFrame); }
  // Runs until `done` holds, at most `limit` frames; returns the frames it took.
  template <class F>
  int RunUntil(F done, int limit = 1200) {
    // A frame always runs before the condition is tested, so the result is at least 1 and counts
    // from this call, not from the start of the test. At the limit it records a failure and the
    // test goes on.
    for (int i = 1; i <= limit; ++i) {
      Run(1);
      if (done()) return i;
    }
    ADD_FAILURE() << "it never happened";
    return limit;
  }

  TileBench bench;
  SceneObject* grunt = nullptr;
};

TEST_F(EnemySpawnPointTest, TheFirstEnemyComesAfterOneCountdownAndIsSwitchedOnOnceUp) {
  bench.board.AddRow(0, 4, 0);
  AddPlayerMark(4, 0);
  EnemySpawnPoint* spawner = AddSpawnPoint(0, 1);
  ASSERT_NE(spawner, nullptr);
  Run(1);
  ASSERT_NE(spawner->Top(), nullptr);
  EXPECT_EQ(spawner->Top()->LocalPosition(), Vec3(0, -4, 0));
  EXPECT_EQ(LightsMaterial(*spawner), spawner->clearLight);

  // The count leaves out the frame already run above; the tolerance of 2 absorbs it.
  const int lit = RunUntil([&] { return LightsMaterial(*spawner) == spawner->spawnLight; });
  EXPECT_NEAR(lit, 60, 2) << "half-way through the 2 s countdown";
  const int made = lit + RunUntil([&] { return !spawner->activeSpawnedEnemies.empty(); });
  EXPECT_NEAR(made, 120, 2);
  GrelAIController* enemy = Enemy(*spawner, 0);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->GetSceneObject().Name(), "Grunt") << "the only template there is";
  EXPECT_FALSE(enemy->activate);
  Run(2);
  EXPECT_EQ(enemy->GetTransform().Parent(), spawner->Lift()) << "it stands on the sunk lift";
  EXPECT_TRUE(enemy->StandCell()->occupied);

  const int up = RunUntil([&] { return enemy->activate; });
  EXPECT_NEAR(up, 60, 2) << "switched on about a second after it was made";
  EXPECT_EQ(spawner->Top()->LocalPosition(), Vec3(0, 0, 0));
  EXPECT_NEAR(enemy->GetTransform().Position().y, 2.0f, 0.06f) << "brought up standing on the lift's pedestal";

  // It steps off; the lift sinks in 0.3 s and the countdown starts again with clear lights.
  const int off = RunUntil([&] { return !spawner->Lift()->GetSceneObject().GetComponent<GroundCollider>()->occupied; });
  EXPECT_LT(off, 60);
  // Sinking for 0.3 s takes 18 frames, so a limit of 30 leaves some slack but still fails a lift
  // that stays up.
  RunUntil([&] { return !spawner->Spawning(); }, 30);
  EXPECT_EQ(spawner->Top()->LocalPosition(), Vec3(0, -4, 0));
  EXPECT_EQ(LightsMaterial(*spawner), spawner->clearLight);
  // Read on the very frame the spawning ends, before the new countdown has used up any time.
  EXPECT_FLOAT_EQ(spawner->CurrentTimeToSpawn(), spawner->timeBetweenSpawns);
}

TEST_F(EnemySpawnPointTest, AnEnemyThatStaysOnTheLiftHoldsTheNextOneBack) {
  AddPlayerMark(5, 5);  // no ground around the spawn point: the enemy cannot step off
  EnemySpawnPoint* spawner = AddSpawnPoint(0, 0);
  ASSERT_NE(spawner, nullptr);
  // Two rounds of a 2 s countdown and a 1 s rise need about 6 s, so 8 s would show a second enemy
  // if the lift did not hold it back. The limit of two live enemies is not reached here.
  bench.board.RunSeconds(8, TileBench::kFrame);
  ASSERT_EQ(spawner->activeSpawnedEnemies.size(), 1u);
  EXPECT_TRUE(spawner->SpawnTopUp());
  EXPECT_TRUE(Enemy(*spawner, 0)->activate);
  EXPECT_EQ(spawner->Top()->LocalPosition(), Vec3(0, 0, 0));
}

TEST_F(EnemySpawnPointTest, NoMoreThanTheLimitLiveAtOnceUntilOneIsGone) {
  // These rows give both enemies ground to walk on, so the lift is freed after each of them.
  for (int z = 1; z <= 5; ++z) bench.board.AddRow(0, 2, z);
  AddPlayerMark(2, 5);
  EnemySpawnPoint* spawner = AddSpawnPoint(1, 0);
  ASSERT_NE(spawner, nullptr);
  bench.board.RunSeconds(12, TileBench::kFrame);
  ASSERT_EQ(spawner->activeSpawnedEnemies.size(), 2u) << "the default limit";
  // With the lift down and free, only the limit is left to explain why the countdown stands still
  // below.
  EXPECT_FALSE(spawner->Spawning()) << "both have stepped off and the lift is down";
  const float frozen = spawner->CurrentTimeToSpawn();
  Run(60);
  EXPECT_FLOAT_EQ(spawner->CurrentTimeToSpawn(), frozen) << "the countdown stands still";

  // After the destruction this pointer is only compared with the remaining entry, never followed.
  Transform* oldest = spawner->activeSpawnedEnemies[0].Get();
  bench.board.world.Destroy(&oldest->GetSceneObject());
  Run(1);
  ASSERT_EQ(spawner->activeSpawnedEnemies.size(), 1u) << "a destroyed enemy leaves the list";
  EXPECT_NE(spawner->activeSpawnedEnemies[0].Get(), oldest);
  // A full countdown is 120 frames, so 200 are enough wherever it had stopped. The check is
  // RunUntil's own failure at the limit.
  RunUntil([&] { return spawner->activeSpawnedEnemies.size() == 2; }, 200);
}

TEST_F(EnemySpawnPointTest, TheTopRisesByItsAmountFromTheFixedRestHeightAndSinksBack) {
  AddPlayerMark(4, 0);
  bench.board.AddRow(0, 4, 0);
  EnemySpawnPoint* spawner = AddSpawnPoint(0, 1);
  ASSERT_NE(spawner, nullptr);
  // Set before the first frame to show that the rest height does not depend on it: the top starts
  // at -4, rises to -4 + 3 = -1 and returns to -4.
  spawner->moveUpAmount = 3;
  Run(1);
  EXPECT_EQ(spawner->Top()->LocalPosition(), Vec3(0, -4, 0));
  RunUntil([&] { return spawner->SpawnTopUp(); });
  EXPECT_EQ(spawner->Top()->LocalPosition(), Vec3(0, -1, 0));
  // Below the floor the enemy finds nowhere to step; take it off the lift by hand.
  spawner->Lift()->GetSceneObject().GetComponent<GroundCollider>()->occupied = false;
  RunUntil([&] { return !spawner->Spawning(); });
  EXPECT_EQ(spawner->Top()->LocalPosition(), Vec3(0, -4, 0));
}

TEST_F(EnemySpawnPointTest, WithoutThePlayersCharacterNobodyComes) {
  bench.board.AddRow(0, 4, 0);
  EnemySpawnPoint* lonely = AddSpawnPoint(0, 1);
  ASSERT_NE(lonely, nullptr);
  SceneObject* mark = nullptr;
  // Longer than the 2 s countdown, so an empty list means that nobody was coming.
  bench.board.RunSeconds(3, TileBench::kFrame);
  EXPECT_TRUE(lonely->activeSpawnedEnemies.empty()) << "no player at its start-up";

  mark = AddPlayerMark(4, 0);
  EnemySpawnPoint* spawner = AddSpawnPoint(2, 1);
  // Half a second in, the countdown still has about 1.5 s to go, so the player vanishes before any
  // enemy is made.
  Run(30);
  bench.board.world.Destroy(mark);
  // One frame lets the loss of the mark take effect before the remaining time is sampled.
  Run(1);
  const float left = spawner->CurrentTimeToSpawn();
  bench.board.RunSeconds(3, TileBench::kFrame);
  EXPECT_TRUE(spawner->activeSpawnedEnemies.empty()) << "the player is gone";
  EXPECT_FLOAT_EQ(spawner->CurrentTimeToSpawn(), left);
}

}  // namespace
}  // namespace grel
