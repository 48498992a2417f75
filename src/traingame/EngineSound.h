#pragma once
// The player's engine: its loop plays from the start, quiet at a standstill and louder with
// speed, so holding and letting go can be heard.
#include "platform/core/Behaviour.h"

namespace grel {

class AudioSource;
class Body;

class EngineSound : public Behaviour {
 public:
  Ref<AudioSource> source;  // with the looping engine clip
  Ref<Body> body;
  float fullSpeed = 30;     // world units per second heard at full volume
  float idleVolume = 0.25f;
  float fullVolume = 0.8f;

  void OnStart() override;
  void OnFrame() override;

  float VolumeFor(float speed) const;
};

}  // namespace grel
