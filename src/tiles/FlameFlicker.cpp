/*
 * Scales its object each frame by a growth since lighting and a lasting waver, both taken from the
 * scale stored at creation.
 */
#include "tiles/FlameFlicker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace grel {

void FlameFlicker::OnCreate() { fullScale_ = GetTransform().LocalScale(); }

void FlameFlicker::OnEnable() {
  litAt_ = Time::Now();
  OnFrame();
}

void FlameFlicker::OnFrame() {
  const float age = float(Time::Now() - litAt_);
  const float rise = riseTime > 0 ? std::clamp(age / riseTime, 0.0f, 1.0f) : 1.0f;
  // Eases in and out: with startHeight 0.15, rise 0.5 gives 0.15 + 0.85 * 0.5 = 0.575.
  const float grown = startHeight + (1 - startHeight) * rise * rise * (3 - 2 * rise);
  const float now = float(Time::Now());
  const float waver = 1 + flicker * std::sin(now * flickerSpeed) * std::sin(now * flickerSpeed * 0.37f + 1.3f);
  const float height = grown * waver;
  const float width = 0.6f + 0.4f * grown;
  // Dividing both widths by the root of waver keeps the volume steady as the height wavers.
  GetTransform().SetLocalScale({fullScale_.x * width / std::sqrt(waver), fullScale_.y * height,
                                fullScale_.z * width / std::sqrt(waver)});
}

}  // namespace grel
