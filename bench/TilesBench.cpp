// A board of level tiles at play: every cell a copy of the game's tile templates, a third of
// them hazards and mechanisms with clocks, lamps and moving parts. One frame of that board is
// what the tiles cost an endless run once its patterns are laid.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/Registration.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/LayerNames.h"
#include "platform/physics/PhysicsSystem.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

constexpr int kPatterns = 15, kRows = 7, kColumns = 7;
constexpr float kCell = 2;
constexpr double kFrame = 1.0 / 60;

struct TileBoard {
  PhysicsSystem physics;  // outlives the world, which calls it while tearing down
  World world;

  // With `mixed`, two cells in three are plain ground and the third cycles through the moving
  // tiles; otherwise every cell is plain ground, the baseline.
  explicit TileBoard(bool mixed) {
    Log::SetEcho(false);
    ResourceText::SetRoot(GREL_RESOURCE_DIR);
    LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
    RegisterAllTypes();
    PatternSettings::tiledSize = kCell;
    PatternSettings::playerYOffset = 1;
    physics.Attach(world);
    GrelObjectPool::instance.Reset();
    world.CreateObject("Pool")->AddComponent<GrelObjectPool>()->isPersistant = false;
    const char* kinds[] = {"Templates/Tiles/Spikes", "Templates/Tiles/Fire", "Templates/Tiles/ChoppingBlock",
                           "Templates/Tiles/Shooter", "Templates/Tiles/MovingPlatform", "Templates/Tiles/SlidingGround",
                           "Templates/Tiles/Door"};
    SceneObject* ground = TemplateStore::Load("Templates/Tiles/Ground");
    int cell = 0, special = 0;
    for (int p = 0; p < kPatterns; ++p) {
      SceneObject* pattern = world.CreateObject("Pattern");
      pattern->GetTransform().SetPosition({0, 0, -p * kRows * kCell});
      for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col, ++cell) {
          SceneObject* source = mixed && cell % 3 == 0 ? TemplateStore::Load(kinds[special++ % 7]) : ground;
          world.Copy(*source, &pattern->GetTransform())->GetTransform().SetLocalPosition({col * kCell, 0, -row * kCell});
        }
    }
    SceneObject* player = world.CreateObject("Player");
    player->SetTag("Player");
    for (int f = 0; f < 30; ++f) world.Frame(kFrame);
  }
};

// One whole frame of the board (hooks, routines, scheduled ticks, physics steps, no drawing).
void BM_TileBoardFrame(benchmark::State& state) {
  TileBoard board(state.range(0) != 0);
  for (auto _ : state) board.world.Frame(kFrame);
  state.counters["cells"] = kPatterns * kRows * kColumns;
}
BENCHMARK(BM_TileBoardFrame)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grel
