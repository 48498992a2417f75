#pragma once
// The music loop of a scene: when the scene starts, the music player crossfades to it (or
// fades out, with no clip). A scene without one keeps whatever was playing.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace grel {

class SceneMusic : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;

  void OnStart() override;
};

}  // namespace grel
