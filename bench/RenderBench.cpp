// Drawing a full board on the software GL: 5,000 boxes in 20 materials at 1280 x 720 through the
// offscreen driver, with shadows and the renderer's default samples (one on a software GL).
// Draw calls must stay at one per mesh-material pair plus the shadow pass, whatever the number
// of boxes. BM_DrawBoardMoving moves ten boxes and the camera every frame, as play does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "OffscreenDrawing.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Palette.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"

namespace grel {
namespace {

constexpr int kColumns = 100, kRows = 50, kMaterials = 20;

void BuildBoard(World& world) {
  SceneObject* cam = world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetEuler({55, -90, 0});
  cam->GetTransform().SetPosition(-cam->GetTransform().Forward() * 52.0f);
  cam->AddComponent<Camera>();
  world.CreateObject("Sun")->AddComponent<Light>()->GetTransform().SetEuler({50, -30, 0});

  const auto box = Mesh::Named("Box");
  std::vector<std::shared_ptr<Material>> materials;
  for (const Palette::Entry& e : Palette::Entries())
    if (!e.material.transparent && int(materials.size()) < kMaterials) materials.push_back(Material::Named(e.name));
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      SceneObject* tile = world.CreateObject("Tile");
      const int i = row * kColumns + column;
      const float height = 0.4f + 0.3f * float((i * 37) % 5);
      tile->GetTransform().SetPosition({float(row) - kRows * 0.5f, height * 0.5f, float(column) - kColumns * 0.5f});
      tile->GetTransform().SetLocalScale({0.92f, height, 0.92f});
      auto* r = tile->AddComponent<MeshDrawer>();
      r->mesh = box;
      r->material = materials[std::size_t((i * 7) % kMaterials)];
    }
}

void DrawBoard(benchmark::State& state, bool moving) {
  Log::SetEcho(false);
  RegisterRenderTypes();
  OffscreenDrawing drawing;
  if (!drawing.Open(state)) return;
  Renderer* renderer = drawing.renderer.get();
  {
    World world;
    world.AddSystem(renderer);
    BuildBoard(world);
    std::vector<Transform*> movers;
    for (SceneObject* go : world.AllObjects())
      if (go->Name() == "Tile" && movers.size() < 10) movers.push_back(&go->GetTransform());
    Transform& eye = Camera::Primary()->GetTransform();
    float sign = 1;
    drawing.TimeFrames(state, world, [&] {
      if (!moving) return;
      sign = -sign;
      for (Transform* t : movers) t->Translate({0, 0.05f * sign, 0});
      eye.Translate({0, 0, 0.05f});
    });
    state.counters["shadowCalls"] = renderer->LastFrameStats().shadowDrawCalls;
    state.counters["samples"] = renderer->Samples();
    world.RemoveSystem(renderer);
  }
}
void BM_DrawBoard(benchmark::State& state) { DrawBoard(state, false); }
void BM_DrawBoardMoving(benchmark::State& state) { DrawBoard(state, true); }
BENCHMARK(BM_DrawBoard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawBoardMoving)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace grel
