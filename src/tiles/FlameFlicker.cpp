/*
 * Shapes a flame from its age and the clock. OnCreate keeps the rest scale and angles, OnEnable
 * restarts the age, and OnFrame applies ShapeAt to those kept values, so changes never pile up.
 */
#include "tiles/FlameFlicker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace grel {

void FlameFlicker::OnCreate() {
  fullScale_ = GetTransform().LocalScale();
  restEuler_ = GetTransform().LocalEuler();
}

void FlameFlicker::OnEnable() {
  litAt_ = Time::Now();
  OnFrame();
}

FlameFlicker::Shape FlameFlicker::ShapeAt(float age, float now) const {
  const float rise = riseTime > 0 ? std::clamp(age / riseTime, 0.0f, 1.0f) : 1.0f;
  // Eased at both ends: halfway through the rise, a startHeight of 0.15 gives 0.575 of full
  // height.
  const float grown = startHeight + (1 - startHeight) * rise * rise * (3 - 2 * rise);
  // Two sines at an odd ratio never line up into a visible beat.
  const float t = now * flickerSpeed + phase;
  const float waver = 1 + flicker * std::sin(t) * std::sin(t * 0.37f + 1.3f);
  const float height = grown * waver;
  // Width counts twice in the volume, so dividing by the root of the waver cancels the flicker's
  // effect on it.
  const float width = (0.6f + 0.4f * grown) / std::sqrt(waver);
  const Vec3 lean(sway * std::sin(t * 0.61f + 0.4f), 0, sway * std::sin(t * 0.83f + 2.1f));
  return {{fullScale_.x * width, fullScale_.y * height, fullScale_.z * width}, lean};
}

void FlameFlicker::OnFrame() {
  const Shape s = ShapeAt(float(Time::Now() - litAt_), float(Time::Now()));
  GetTransform().SetLocalScale(s.scale);
  if (sway != 0) GetTransform().SetLocalEuler(restEuler_ + s.lean);
}

}  // namespace grel
