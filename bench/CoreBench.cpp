// One frame of many behaviours and live routines: the cost of the frame loop itself.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace grel {
namespace {

class TrivialFrame : public Behaviour {
 public:
  int frames = 0;
  void OnFrame() override { ++frames; }
};

class Idler : public Behaviour {
 public:
  Routine Idle() {
    for (;;) co_await NextFrame();
  }
};

// Plain tiles with no hooks at all: they must cost nothing per frame.
class Inert : public Behaviour {};

void BM_FrameOfBehaviours(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  for (int i = 0; i < 10000; ++i) world.CreateObject("B")->AddComponent<TrivialFrame>();
  for (int i = 0; i < 2000; ++i) world.CreateObject("Tile")->AddComponent<Inert>();
  for (int i = 0; i < 1000; ++i) {
    auto* idler = world.CreateObject("R")->AddComponent<Idler>();
    idler->StartRoutine(idler->Idle());
  }
  world.Frame(1.0 / 60);
  for (auto _ : state) world.Frame(1.0 / 60);
  state.counters["routines"] = world.RoutineCount();
}
BENCHMARK(BM_FrameOfBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grel
