#pragma once
// What the drawing benchmarks share: a window-less GL context with a renderer, and the timed
// loop of drawn frames that waits for the GL to finish each one, as a real frame must.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

namespace grel {

struct OffscreenDrawing {
  std::unique_ptr<Display> display;
  std::unique_ptr<Renderer> renderer;

  // False, with the benchmark marked skipped, where this machine has no GL to draw with.
  bool Open(benchmark::State& state) {
    DisplayOptions options;
    options.offscreen = true;
    options.vsync = false;
    display = Display::Open(options);
    if (!display) {
      state.SkipWithError("no GL context");
      return false;
    }
    renderer = Renderer::Create();
    if (!renderer) {
      state.SkipWithError("no renderer");
      return false;
    }
    return true;
  }

  // Runs the settling frames (past them, still casters are in the still shadow map), then the
  // timed frames with `beforeFrame` ahead of each, and reports what the last frame drew.
  template <class BeforeFrame>
  void TimeFrames(benchmark::State& state, World& world, BeforeFrame beforeFrame) {
    for (int i = 0; i <= Renderer::kSettleFrames; ++i) world.Frame(1.0 / 60);
    for (auto _ : state) {
      beforeFrame();
      world.Frame(1.0 / 60);
      display->Present();
      glFinish();
    }
    const RenderStats& stats = renderer->LastFrameStats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["pairs"] = stats.opaqueBatches;
    state.counters["instances"] = stats.instances;
  }
};

}  // namespace grel
