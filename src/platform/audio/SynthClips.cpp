#include "platform/audio/SynthClips.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/Synth.h"
#include "platform/data/AssetLibrary.h"

namespace grel {

void RegisterSynthClips() {
  for (std::string_view name : Synth::Names()) {
    if (AssetLibrary<AudioClip>::Find(name)) continue;
    // Synthesis takes a good part of a second for the long clips: a clip is made (or read from
    // the cache) only when something first plays it, and a silent run makes none.
    const std::optional<SoundBuilder::Plan> plan = Synth::Plan(name);
    if (!plan) continue;
    std::string key(name);
    const std::uint64_t fingerprint = plan->fingerprint;
    const std::size_t length = plan->sampleCount;
    auto make = [key, fingerprint, length] {
      return SoundCache::Samples(key, fingerprint, [&key] { return Synth::Make(key)->Samples(); }, length);
    };
    // The songs stream as they play; their whole samples (tests, a written file) still come
    // through the cache.
    std::function<std::unique_ptr<SampleSource>()> open;
    if (Synth::Streams(key)) open = [key]() -> std::unique_ptr<SampleSource> { return Synth::Stream(key); };
    AssetLibrary<AudioClip>::Add(key, std::make_shared<AudioClip>(key, plan->sampleCount, plan->seamlessLoop, make, open));
  }
}

}  // namespace grel
