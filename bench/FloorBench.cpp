// The floor mode's costly moments, on the game's own patterns: a goal reached (the next floor
// built, its tiles' models taken from the pool and the camera fitted, then the frame in which
// its copies wake up), and the frame the old floor is cleared (enemies, claims and models given
// back). Between them the floors only slide. The pool's copies are counted after many floors:
// they should stop growing.
#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "modes/Game3.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/LayerNames.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"
#include "tileworld/GrelCharacterController.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

constexpr double kFrame = 1.0 / 60;

// The scene "Game3" headless, on its main menu, with a character that cannot die.
struct FloorScene {
  ScriptedInput script;
  InputSystem input{&script};
  UiSystem ui;
  PhysicsSystem physics;  // outlives the world, which calls it while tearing down
  World world;
  Game3* mode = nullptr;

  FloorScene() {
    Log::SetEcho(false);
    ResourceText::SetRoot(GREL_RESOURCE_DIR);
    TemplateStore::Clear();
    LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
    RegisterAllTypes();
    PatternSettings::PatternSettingsLoad();
    PersistentStore::SetFile({});
    Screen::SetSize(1280, 720);
    world.AddSystem(&input);
    world.AddSystem(&ui);
    physics.Attach(world);
    world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
    world.SetBuildScenes(SceneFile::LoadBuildList());
    world.LoadSceneNow("Game3");
    if (SceneObject* game = world.FindByName("Game")) mode = game->GetComponent<Game3>();
    for (int i = 0; i < 600 && mode && !mode->PatternsLoaded(); ++i) world.Frame(kFrame);
    if (mode) mode->StartGame();
    KeepAlive();
  }
  void KeepAlive() {
    if (mode && mode->activeCharacter)
      if (auto* c = mode->activeCharacter->GetSceneObject().GetComponent<GrelCharacterController>()) c->lives = 1 << 20;
  }
  void FinishChange() {
    for (int i = 0; i < 120 && mode->InterFloorTransition(); ++i) world.Frame(kFrame);
    KeepAlive();
  }
};

void BM_FloorReached(benchmark::State& state) {
  FloorScene scene;
  if (!scene.mode) {
    state.SkipWithError("no Game3 in the scene");
    return;
  }
  // What the goal sets off, as the scene wires it, from a frame hook of the player's; the new
  // floor's copies wake up in the frame after it, timed too.
  for (auto _ : state) {
    scene.mode->NextLevel();
    scene.world.Frame(kFrame);
    state.PauseTiming();
    scene.FinishChange();
    state.ResumeTiming();
  }
  std::size_t copies = 0;
  if (GrelObjectPool* pool = GrelObjectPool::instance.Get())
    for (const auto& [name, list] : pool->myPool) copies += list.size();
  state.counters["floor"] = scene.mode->floor;
  state.counters["pooledCopies"] = double(copies);
}
BENCHMARK(BM_FloorReached)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FloorReached)->Unit(benchmark::kMillisecond)->Iterations(80);

void BM_OldFloorCleared(benchmark::State& state) {
  FloorScene scene;
  if (!scene.mode) {
    state.SkipWithError("no Game3 in the scene");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    scene.mode->NextLevel();
    // Up to the frame before the slide ends; the clearing runs in the frame timed below.
    for (int i = 0; i < 50; ++i) scene.world.Frame(kFrame);
    state.ResumeTiming();
    while (scene.mode->InterFloorTransition()) scene.world.Frame(kFrame);
    state.PauseTiming();
    scene.KeepAlive();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OldFloorCleared)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
}  // namespace grel
