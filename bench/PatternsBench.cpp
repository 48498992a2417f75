// The pattern library: reading the game's whole pattern set into templates (what the first
// LoadPatterns of a run costs), and a board builder's query for a fitting pattern.
#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "patterns/PatternLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/LayerNames.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

void SetUpResources() {
  Log::SetEcho(false);
  ResourceText::SetRoot(GREL_RESOURCE_DIR);
  LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
  RegisterAllTypes();
  PatternSettings::PatternSettingsLoad();
}

// A mode's LoadPatterns, timed alone: from nothing read (`preloaded` false), or after the splash
// and home screen read the set ahead (PatternPreload), which is what a mode's first frame pays.
void TimeLoadPatterns(benchmark::State& state, bool preloaded) {
  SetUpResources();
  TemplateStore::Clear();
  if (preloaded) TemplateStore::LoadAll("Patterns");
  std::size_t count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!preloaded) TemplateStore::Clear();
    World world;
    PatternLoader::instance.Reset();
    auto* loader = world.CreateObject("PatternLoader")->AddComponent<PatternLoader>();
    loader->patternLocation = "Patterns";
    state.ResumeTiming();
    loader->LoadPatterns();
    count = loader->patterns.size();
    benchmark::DoNotOptimize(count);
  }
  state.counters["patterns"] = double(count);
  PatternLoader::instance.Reset();
  TemplateStore::Clear();
}

void BM_LoadPatternSet(benchmark::State& state) { TimeLoadPatterns(state, false); }
BENCHMARK(BM_LoadPatternSet)->Unit(benchmark::kMillisecond);

void BM_LoadPreloadedPatternSet(benchmark::State& state) { TimeLoadPatterns(state, true); }
BENCHMARK(BM_LoadPreloadedPatternSet)->Unit(benchmark::kMillisecond);

void BM_HardPatternQuery(benchmark::State& state) {
  SetUpResources();
  TemplateStore::Clear();
  World world;
  PatternLoader::instance.Reset();
  auto* loader = world.CreateObject("PatternLoader")->AddComponent<PatternLoader>();
  loader->patternLocation = "Patterns";
  loader->LoadPatterns();
  int mask = 1;
  for (auto _ : state) {
    // One open cell at the far end: few hard patterns fit it, so most draws are dropped first.
    benchmark::DoNotOptimize(loader->GetHardPattern(mask));
    mask = mask == 64 ? 1 : mask << 1;
  }
  PatternLoader::instance.Reset();
  TemplateStore::Clear();
}
BENCHMARK(BM_HardPatternQuery);

}  // namespace
}  // namespace grel
