// Line casts of one cell against boards of growing size: the broadphase keeps a cast's cost flat.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Body.h"

namespace grel {
namespace {

constexpr int kGround = 8, kBarrier = 9, kPickup = 12;
constexpr float kCell = 2;

void AddBox(World& world, Transform& pattern, Vec3 at, Vec3 size, bool trigger, int layer) {
  SceneObject* go = world.CreateObject("Box", &pattern);
  go->SetLayer(layer);
  go->GetTransform().SetLocalPosition(at);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
}

// `patterns` patterns of 7 x 7 cells laid along -z: a ground box under every cell, a trigger on
// every third cell, a barrier on every fifth.
void BuildBoard(World& world, int patterns) {
  int cell = 0;
  for (int p = 0; p < patterns; ++p) {
    SceneObject* pattern = world.CreateObject("Pattern");
    pattern->GetTransform().SetPosition({0, 0, -p * 7 * kCell});
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 7; ++col, ++cell) {
        const Vec3 at(col * kCell, 0, -row * kCell);
        AddBox(world, pattern->GetTransform(), at + Vec3(0, -0.45f, 0), {2, 1, 2}, false, kGround);
        if (cell % 3 == 0) AddBox(world, pattern->GetTransform(), at + Vec3(0, 1, 0), {1, 1, 1}, true, kPickup);
        if (cell % 5 == 0) AddBox(world, pattern->GetTransform(), at + Vec3(0, 1, 0), {1.6f, 2, 1.6f}, false, kBarrier);
      }
  }
  // A few steps, as in a game: standing boxes settle into Bullet's tree of unmoving objects.
  for (int f = 0; f < 10; ++f) world.Frame(World::kPhysicsStep);
}

// A character's barrier cast in the middle of the board, from a cell into its neighbour that
// holds a barrier.
bool BarrierCast(int patterns, CastHit& hit) {
  const int p = patterns / 2, row = 3;
  const int col = (5 - (p * 49 + row * 7) % 5) % 5;  // the first barrier of that row
  const int from = col == 0 ? 1 : col - 1;
  const float z = -(p * 7 + row) * kCell;
  return Physics::CastLine({from * kCell, 1, z}, {col * kCell, 1, z}, hit,
                           Layers::MaskOf(kBarrier) | Layers::MaskOf(kGround));
}

// A physics world holding a board of `patterns` patterns.
struct BenchBoard {
  PhysicsSystem physics;  // outlives the world, which calls it while tearing down
  World world;
  int patterns;
  explicit BenchBoard(int n) : patterns(n) {
    Log::SetEcho(false);
    world.AddSystem(&physics);
    BuildBoard(world, patterns);
  }
};

void BM_CastLine(benchmark::State& state) {
  BenchBoard bench(int(state.range(0)));
  CastHit hit;
  for (auto _ : state) benchmark::DoNotOptimize(BarrierCast(bench.patterns, hit));
  state.counters["colliders"] = bench.physics.ColliderCount();
  state.counters["hit"] = hit.collider ? 1 : 0;
}
BENCHMARK(BM_CastLine)->Arg(5)->Arg(15)->Arg(45);

// The same cast after a character moved: the cast first looks for colliders that moved, which
// costs one check per collider.
void BM_CastLineAfterMove(benchmark::State& state) {
  BenchBoard bench(int(state.range(0)));
  SceneObject* walker = bench.world.CreateObject("Walker");
  walker->AddComponent<BoxCollider>();
  walker->AddComponent<Body>()->isKinematic = true;
  CastHit hit;
  float x = 0;
  for (auto _ : state) {
    x = x > 10 ? 0 : x + 0.01f;
    walker->GetTransform().SetPosition({x, 1, 4});
    benchmark::DoNotOptimize(BarrierCast(bench.patterns, hit));
  }
  state.counters["colliders"] = bench.physics.ColliderCount();
}
BENCHMARK(BM_CastLineAfterMove)->Arg(5)->Arg(15)->Arg(45);

// One physics step of a board with a few bodies walking over it.
void BM_PhysicsStepOnBoard(benchmark::State& state) {
  BenchBoard bench(int(state.range(0)));
  std::vector<Transform*> walkers;
  for (int i = 0; i < 8; ++i) {
    SceneObject* go = bench.world.CreateObject("Walker");
    go->AddComponent<BoxCollider>()->isTrigger = true;
    go->AddComponent<Body>()->isKinematic = true;
    walkers.push_back(&go->GetTransform());
  }
  float t = 0;
  for (auto _ : state) {
    t += World::kPhysicsStep;
    for (std::size_t i = 0; i < walkers.size(); ++i)
      walkers[i]->SetPosition({std::fmod(t + i, 12.0f), 1, -float(i) * 7 * kCell});
    bench.physics.SimulatePhysics(bench.world, World::kPhysicsStep);
  }
  state.counters["colliders"] = bench.physics.ColliderCount();
}
BENCHMARK(BM_PhysicsStepOnBoard)->Arg(5)->Arg(15)->Arg(45)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grel
