/*
 * Closes part of the gap to the target on each physics step.
 */
#include "shell/SmoothFollow.h"

namespace grel {

void SmoothFollow::OnPhysicsStep() {
  if (!target) return;
  Transform& self = GetTransform();
  Vec3 current = self.Position();
  Vec3 goal = target->Position() + offset;
  // At the default 0.125 a gap of 8 shrinks by 1, leaving 7.
  self.SetPosition(current + (goal - current) * math::ClampToUnit(smoothSpeed));
}

}  // namespace grel
