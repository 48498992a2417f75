/*
 * Works out each frame's rotation afresh from the rest pose and world time, so no drift builds up.
 */
#include "tiles/Sway.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace grel {

void Sway::OnStart() { rest_ = GetTransform().LocalRotation(); }

void Sway::OnFrame() {
  // An axis of nearly zero length cannot be normalized.
  if (!(period > 0) || glm::length(axis) < 1e-6f) return;
  // With period 1.6 and phase 0, 0.4 seconds is a quarter cycle: the full swing of 15 degrees.
  const float cycle = float(GetWorld()->Now()) / period + phase;
  GetTransform().SetLocalRotation(rest_ * math::AngleAxis(degrees * std::sin(2.0f * math::kPi * cycle), glm::normalize(axis)));
}

}  // namespace grel
