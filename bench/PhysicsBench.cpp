// Line casts of one cell against boards of growing size: the broadphase keeps the cost flat.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"

namespace grel {
namespace {

void AddBox(World& world, Vec3 at, Vec3 size, bool trigger, int layer) {
  GameObject* go = world.CreateObject("Box");
  go->SetLayer(layer);
  go->GetTransform().SetPosition(at);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
}

// N patterns of 7 x 7 cells of 2 units: ground and a trigger on every cell, a barrier on every
// second one (about 2,000 colliders at 15 patterns).
void BM_Linecast(benchmark::State& state) {
  PhysicsSystem physics;
  World world;
  physics.Attach(world);
  const int patterns = int(state.range(0));
  int cell = 0;
  for (int p = 0; p < patterns; ++p)
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 7; ++col, ++cell) {
        Vec3 at(float(col) * 2, 0, -float(p * 7 + row) * 2);
        AddBox(world, at + Vec3(0, -0.45f, 0), {2, 1, 2}, false, 8);
        AddBox(world, at + Vec3(0, 1, 0), {1, 1, 1}, true, 12);
        if (cell % 2 == 0) AddBox(world, at + Vec3(0, 1, 0), {1.8f, 2, 1.8f}, false, 9);
      }
  world.Frame(0.02);
  const std::uint32_t mask = (1u << 8) | (1u << 9);
  int i = 0;
  for (auto _ : state) {
    // A one-cell step somewhere in the middle of the board, like a character's barrier cast.
    float z = -float((i++ * 7) % (patterns * 7)) * 2;
    RaycastHit hit;
    benchmark::DoNotOptimize(Physics::Linecast({6, 1, z}, {8, 1, z}, hit, mask));
  }
  state.counters["colliders"] = physics.ColliderCount();
}
BENCHMARK(BM_Linecast)->Arg(5)->Arg(15)->Arg(45);

}  // namespace
}  // namespace grel
