// What the game's sounds cost at start-up and when first played: registering them (planning
// only), making the longest one whole, streaming a song instead (opening it, a frame's block),
// and reading a song back from the cache; and what the mix costs the audio thread for one
// device block.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/MixBus.h"
#include "platform/audio/SoundBuilder.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/Synth.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"

namespace grel {
namespace {

// Start-up: every clip goes into the library with its length, none is made.
void BM_RegisterSynthClips(benchmark::State& state) {
  for (auto _ : state) {
    AssetLibrary<AudioClip>::Clear();
    RegisterSynthClips();
  }
}
BENCHMARK(BM_RegisterSynthClips)->Unit(benchmark::kMicrosecond);

// A first play with an empty cache (once per machine and set of parameters).
void BM_SynthesiseMenuMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Synth::Make("menuMusic"));
}
BENCHMARK(BM_SynthesiseMenuMusic)->Unit(benchmark::kMillisecond);

// A song that streams: opening it (its parts noted, nothing made) in the frame that plays it.
void BM_OpenSongStream(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Synth::Stream("menuMusic"));
}
BENCHMARK(BM_OpenSongStream)->Unit(benchmark::kMillisecond);

// One frame's share of a streamed song (1/60 s, 735 samples), the song going on block after
// block across its whole length and round again: the work a frame does for the music.
void BM_StreamSongFrameBlock(benchmark::State& state) {
  constexpr std::size_t kBlock = AudioClip::kSampleRate / 60;
  std::unique_ptr<SoundBuilder::Stream> stream = Synth::Stream("menuMusic");
  std::vector<float> block(kBlock);
  std::size_t at = 0;
  for (auto _ : state) {
    if (at >= stream->SampleCount()) {
      state.PauseTiming();
      stream = Synth::Stream("menuMusic");
      at = 0;
      state.ResumeTiming();
    }
    stream->Next(block.data(), kBlock);
    at += kBlock;
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_StreamSongFrameBlock)->Unit(benchmark::kMicrosecond);

// A first play on every later run.
void BM_MenuMusicFromTheCache(benchmark::State& state) {
  Log::SetEcho(false);
  const auto folder = std::filesystem::temp_directory_path() / ("grel-bench-sounds-" + std::to_string(::getpid()));
  SoundCache::SetFolder(folder);
  const auto plan = Synth::Plan("menuMusic");
  auto make = [] { return Synth::Make("menuMusic")->Samples(); };
  SoundCache::Samples("menuMusic", plan->fingerprint, make);
  for (auto _ : state) benchmark::DoNotOptimize(SoundCache::Samples("menuMusic", plan->fingerprint, make));
  SoundCache::SetFolder({});
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MenuMusicFromTheCache)->Unit(benchmark::kMillisecond);

// One device block (1024 frames, 23 ms of sound) of a busy moment: a song and fifteen effects,
// panned, through the bus's headroom and limiter. The audio thread has 23 ms for it.
void BM_MixBusBlock(benchmark::State& state) {
  MixBus bus;
  auto share = [](const char* name) { return std::make_shared<const std::vector<float>>(Synth::Make(name)->Samples()); };
  bus.Play(share("raceMusic"), true, 1.0f, 0.0f);
  const MixBus::Samples engine = share("carEngine");
  for (int i = 0; i < 15; ++i) bus.Play(engine, true, 1.0f, float(i % 5) / 2 - 1);
  std::vector<std::int16_t> block(2 * 1024);
  for (auto _ : state) {
    bus.RenderInt16(block.data(), 1024);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_MixBusBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grel
