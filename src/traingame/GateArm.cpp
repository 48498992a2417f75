/*
 * Steps down_ between 0 (raised) and 1 (lowered) and poses the boom from it, taking the rotation
 * found at the start as the lowered one.
 */
#include "traingame/GateArm.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace grel {

void GateArm::OnStart() {
  across_ = GetTransform().LocalRotation();
  down_ = lowered ? 1.0f : 0.0f;
  Pose();
}

void GateArm::OnFrame() {
  const float target = lowered ? 1.0f : 0.0f;
  if (down_ == target) return;
  // A full swing takes `seconds`; the 0.01 floor prevents a division by zero.
  down_ = math::StepTowards(down_, target, Time::FrameTime() / std::max(0.01f, seconds));
  Pose();
}

void GateArm::Pose() {
  // Eased, so the boom settles instead of slamming.
  const float t = down_ * down_ * (3 - 2 * down_);
  GetTransform().SetLocalRotation(across_ * math::AngleAxis(upAngle * (1 - t), {0, 0, 1}));
}

}  // namespace grel
