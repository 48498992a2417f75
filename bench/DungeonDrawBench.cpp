// Drawing a full board of the dungeon game on the software GL: fifteen patterns of the game's own
// set laid end to end, every tile, ledge and pit from the templates, a character on the start, at
// 1280 x 720 through the offscreen driver from the game's camera with its light, vignette and fog.
// BM_DrawBoardOfPatterns/moving:1 pans the camera along the board as it follows the player.
// Draw calls must stay one per mesh-material pair however many cells vary in shade.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "OffscreenDrawing.h"
#include "app/Registration.h"
#include "patterns/Pattern.h"
#include "patterns/PatternStrip.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/LayerNames.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

constexpr int kPatterns = 15;

// The set's patterns in file order: a start first, then every kind but ends, round and round.
std::vector<SceneObject*> BoardOfPatterns() {
  std::vector<SceneObject*> starts, middles;
  for (SceneObject* p : TemplateStore::LoadAll("Patterns")) {
    const Pattern* info = p->GetComponent<Pattern>();
    if (!info) continue;
    if (info->type == Pattern::Type::Start) starts.push_back(p);
    else if (info->type != Pattern::Type::End) middles.push_back(p);
  }
  std::vector<SceneObject*> board;
  if (starts.empty() || middles.empty()) return board;
  board.push_back(starts.front());
  for (int i = 1; i < kPatterns; ++i) board.push_back(middles[std::size_t(i * 7) % middles.size()]);
  return board;
}

void DrawBoardOfPatterns(benchmark::State& state) {
  Log::SetEcho(false);
  ResourceText::SetRoot(GREL_RESOURCE_DIR);
  LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
  RegisterAllTypes();
  PatternSettings::PatternSettingsLoad();
  OffscreenDrawing drawing;
  if (!drawing.Open(state)) return;
  Renderer* renderer = drawing.renderer.get();
  {
    PhysicsSystem physics;
    World world;
    physics.Attach(world);
    world.AddSystem(renderer);
    GrelObjectPool::instance.Reset();
    world.CreateObject("Pool")->AddComponent<GrelObjectPool>()->isPersistant = false;
    SceneObject* eye = world.CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition({19.3f, 19, -20});
    eye->GetTransform().SetEuler({55, -90, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = {0.05f, 0.04f, 0.07f, 1};
    camera->vignette = 0.45f;
    camera->fogStart = 22;
    camera->fogEnd = 46;
    auto* sun = world.CreateObject("Sun")->AddComponent<Light>();
    sun->GetTransform().SetEuler({52, -35, 0});
    sun->color = {1, 0.84f, 0.64f, 1};
    sun->ambient = {0.34f, 0.4f, 0.56f, 1};
    SceneObject* boardObject = world.CreateObject("Board");
    boardObject->GetTransform().SetPosition({6, 0, 15});
    auto* strip = boardObject->AddComponent<PatternStrip>();
    const std::vector<SceneObject*> patterns = BoardOfPatterns();
    if (patterns.empty()) {
      state.SkipWithError("no pattern set");
      return;
    }
    for (SceneObject* p : patterns) strip->Add(*p);
    if (SceneObject* player = TemplateStore::Load("Templates/Characters/Player"))
      world.Copy(*player, {6, 1, 0}, math::Identity());
    const bool moving = state.range(0) != 0;
    Transform& view = eye->GetTransform();
    float step = 0.1f;
    drawing.TimeFrames(state, world, [&] {
      if (!moving) return;
      if (view.Position().z < -60 || view.Position().z > -20) step = -step;
      view.Translate({0, 0, step});
    });
    state.counters["culled"] = renderer->LastFrameStats().culled;
    world.RemoveSystem(renderer);
  }
}
BENCHMARK(DrawBoardOfPatterns)->Name("BM_DrawBoardOfPatterns")->ArgName("moving")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace grel
