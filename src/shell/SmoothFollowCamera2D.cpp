/*
 * Follows the target each frame, limiting its x first and then easing towards the goal.
 */
#include "shell/SmoothFollowCamera2D.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace grel {

void SmoothFollowCamera2D::OnFrame() {
  if (!target) return;
  Vec3 followed = target->Position();
  float x = followed.x;
  // Limits apply before the offset: with -3 to 3 and offset 1, a target at 5 gives 4. std::clamp
  // needs min no greater than max.
  if (horizontalMinEnabled && horizontalMaxEnabled) x = std::clamp(x, horizontalMin, horizontalMax);
  else if (horizontalMinEnabled) x = std::max(x, horizontalMin);
  else if (horizontalMaxEnabled) x = std::min(x, horizontalMax);
  Transform& self = GetTransform();
  Vec3 current = self.Position();
  Vec3 goal(x + targetOffset.x, current.y, followed.z + targetOffset.z);
  self.SetPosition(math::DampTowards(current, goal, velocity, smoothTime, Time::FrameTime()));
}

}  // namespace grel
