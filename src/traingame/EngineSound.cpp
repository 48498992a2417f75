/*
 * Sets the loop's volume from the body's speed every frame.
 */
#include "traingame/EngineSound.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Body.h"

namespace grel {

void EngineSound::OnStart() {
  if (!source) return;
  source->loop = true;
  source->volume = idleVolume;
  source->Play();
}

// At 15 of 30 units per second the default volume is 0.25 + 0.55 * 0.5 = 0.525.
float EngineSound::VolumeFor(float speed) const {
  const float share = fullSpeed > 0 ? math::ClampToUnit(std::abs(speed) / fullSpeed) : 1.0f;
  return idleVolume + (fullVolume - idleVolume) * share;
}

void EngineSound::OnFrame() {
  if (source && body) source->SetVolume(VolumeFor(glm::length(body->Velocity())));
}

}  // namespace grel
