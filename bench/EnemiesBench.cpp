// Enemies deciding on a full board: each one's choice is up to four barrier casts and four
// ground casts, so a frame in which many choose at once is the enemies' worst frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/Registration.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/LayerNames.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Physics.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

constexpr int kGround = 8, kBarrier = 9, kCharacter = 10;
constexpr int kPatterns = 15, kRows = 7, kColumns = 7, kEnemies = 40;
constexpr float kCell = 2;
constexpr double kFrame = 1.0 / 60;

// `kPatterns` patterns of 7 x 7 cells along -z, a pot-like barrier on every fifth cell, and
// `kEnemies` enemies of the three target rules spread over the board, chasing one player:
// bare ones (a box, a body and the controller), or copies of the game's four enemy templates,
// whose every part follows each step.
struct EnemyBoard {
  PhysicsSystem physics;  // outlives the world, which calls it while tearing down
  World world;
  std::vector<GrelAIController*> enemies;

  explicit EnemyBoard(bool fromTemplates) {
    Log::SetEcho(false);
    if (fromTemplates) {
      ResourceText::SetRoot(GREL_RESOURCE_DIR);
      LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
      RegisterAllTypes();
    }
    PatternSettings::tiledSize = kCell;
    PatternSettings::playerYOffset = 1;
    physics.Attach(world);
    int cell = 0;
    std::vector<Vec3> free;
    for (int p = 0; p < kPatterns; ++p) {
      SceneObject* pattern = world.CreateObject("Pattern");
      pattern->GetTransform().SetPosition({0, 0, -p * kRows * kCell});
      for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col, ++cell) {
          const Vec3 at(col * kCell, 0, -row * kCell);
          SceneObject* tile = world.CreateObject("Tile", &pattern->GetTransform());
          tile->GetTransform().SetLocalPosition(at);
          SceneObject* ground = world.CreateObject("Cell", &tile->GetTransform());
          ground->SetLayer(kGround);
          auto* box = ground->AddComponent<BoxCollider>();
          box->center = {0, -0.45f, 0};
          box->size = {2, 1, 2};
          ground->AddComponent<GroundCollider>();
          tile->AddComponent<LevelTiles>()->Initialize();
          if (cell % 5 == 0) {
            SceneObject* pot = world.CreateObject("Pot", &tile->GetTransform());
            pot->SetLayer(kBarrier);
            pot->GetTransform().SetLocalPosition({0, 0.8f, 0});
            pot->AddComponent<BoxCollider>()->size = {1.2f, 1.6f, 1.2f};
          } else {
            free.push_back(pattern->GetTransform().PointToWorld(at));
          }
        }
    }
    SceneObject* player = world.CreateObject("Player");
    player->SetTag("Player");
    player->GetTransform().SetPosition(free[free.size() / 2] + Vec3(0, 1, 0));
    const char* kinds[] = {"Templates/Characters/Chaser", "Templates/Characters/Ambusher",
                           "Templates/Characters/Wanderer", "Templates/Characters/Slime"};
    for (int i = 0; i < kEnemies; ++i) {
      const Vec3 at = free[(i * 37) % free.size()] + Vec3(0, 1, 0);
      if (fromTemplates) {
        SceneObject* copy = world.Copy(*TemplateStore::Load(kinds[i % 4]), at, math::Identity());
        auto* enemy = copy->GetComponent<GrelAIController>();
        enemy->activate = true;
        enemies.push_back(enemy);
        continue;
      }
      SceneObject* go = world.CreateObject("Enemy");
      go->SetActive(false);
      go->SetLayer(kCharacter);
      go->GetTransform().SetPosition(at);
      auto* box = go->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {0.5f, 0.6f, 0.5f};
      go->AddComponent<Body>()->isKinematic = true;
      auto* enemy = go->AddComponent<GrelAIController>();
      enemy->targetType = GrelAIController::TargetType(i % 3);
      enemy->groundLayerMask.value = 1u << kGround;
      enemy->barrierLayerMask.value = 1u << kBarrier;
      enemy->movementStyle = GrelCharacterController::MovementStyle::DISCRETE_WALK;
      enemy->activate = true;
      go->SetActive(true);
      enemies.push_back(enemy);
    }
    for (int f = 0; f < 10; ++f) world.Frame(kFrame);
  }

  // Until every step has ended, with no new choices meanwhile.
  void SettleWithoutChoosing() {
    for (GrelAIController* e : enemies) e->movementDelay = 1e9f;
    for (int f = 0; f < 60; ++f) {
      bool moving = false;
      for (GrelAIController* e : enemies) moving = moving || !e->idle;
      if (!moving) break;
      world.Frame(kFrame);
    }
  }
};

// The frame hooks of all 40 enemies in a frame in which they all choose (and start) their next
// step at once: the enemies' share of that frame.
void BM_EnemiesThink(benchmark::State& state) {
  EnemyBoard board(state.range(0) != 0);
  int stepping = 0;
  for (auto _ : state) {
    state.PauseTiming();
    board.SettleWithoutChoosing();
    for (GrelAIController* e : board.enemies) e->movementDelay = 0;  // the wait is over for all
    state.ResumeTiming();
    for (GrelAIController* e : board.enemies) e->OnFrame();
    state.PauseTiming();
    for (GrelAIController* e : board.enemies) stepping += e->idle ? 0 : 1;
    state.ResumeTiming();
  }
  state.counters["enemies"] = kEnemies;
  state.counters["cells"] = kPatterns * kRows * kColumns;
  // Most choices find a step; the rest are boxed in by barriers or each other.
  state.counters["stepping"] = benchmark::Counter(stepping, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnemiesThink)->ArgName("templates")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole frame of the same board while the enemies wait (physics step included), for scale.
void BM_EnemiesWait(benchmark::State& state) {
  EnemyBoard board(state.range(0) != 0);
  board.SettleWithoutChoosing();
  for (auto _ : state) board.world.Frame(kFrame);
  state.counters["enemies"] = kEnemies;
}
BENCHMARK(BM_EnemiesWait)->ArgName("templates")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grel
