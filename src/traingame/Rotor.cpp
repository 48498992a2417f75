/*
 * Turns the object by a small step each frame, scaled by frame time so the speed does not depend
 * on the frame rate.
 */
#include "traingame/Rotor.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace grel {

void Rotor::OnFrame() {
  // A zero axis has no direction, and normalising it would put NaN into the rotation.
  if (glm::length(axis) <= 0) return;
  Transform& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() * math::AngleAxis(degreesPerSecond * Time::FrameTime(), glm::normalize(axis)));
}

}  // namespace grel
