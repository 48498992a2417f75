#pragma once
// One value animation as the runner keeps it. Shared between the runner (owner) and the
// handles given out (which only look at it while it lives).
#include <cstdint>
#include <functional>

#include "platform/core/SceneObject.h"
#include "platform/core/Object.h"
#include "platform/tween/Easing.h"

namespace grel {

struct TweenState {
  // The object the tween belongs to (Tween::Cancel and IsTweening go by it) and the part of it
  // that is animated (its transform, or the component taking the alpha).
  Ref<SceneObject> object;
  Ref<Object> target;
  std::function<float()> read;
  std::function<void(float)> write;

  float to = 0;
  float from = 0;       // taken when the tween starts, after its delay
  float seconds = 0;    // duration, from the start
  float delay = 0;
  double elapsed = 0;   // scaled seconds since it was made, delay included
  Ease ease = Ease::Linear;
  float overshootOrAmplitude = Easing::kOvershoot;
  float period = Easing::kPeriod;
  std::function<void()> onComplete;

  std::uint64_t madeInFrame = 0;
  bool started = false;
  bool over = false;    // landed, cancelled or lost its target

  // True while the object and the animated part live and are not being destroyed.
  bool TargetAlive() const;
};

}  // namespace grel
