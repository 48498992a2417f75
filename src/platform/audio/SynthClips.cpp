#include "platform/audio/SynthClips.h"

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"
#include "platform/data/AssetLibrary.h"

namespace grel {

void RegisterSynthClips() {
  for (std::string_view name : Synth::Names()) {
    // Synthesis takes a while for the long clips; each one is made once per run.
    if (AssetLibrary<AudioClip>::Find(name)) continue;
    std::unique_ptr<AudioClip> clip = Synth::Make(name);
    if (clip) AssetLibrary<AudioClip>::Add(std::string(name), std::shared_ptr<AudioClip>(std::move(clip)));
  }
}

}  // namespace grel
