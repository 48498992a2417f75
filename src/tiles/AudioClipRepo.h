#pragma once
// The scene's one holder of the two spike sounds; spike tiles play them on their own sources.
// A second one in the same scene removes itself; it does not outlive its scene.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace grel {

class AudioClipRepo : public Behaviour {
 public:
  static inline Ref<AudioClipRepo> instance;
  std::shared_ptr<AudioClip> spikeUp;    // spikes start to rise
  std::shared_ptr<AudioClip> spikeDown;  // spikes start to sink

  void OnCreate() override;
};

}  // namespace grel
