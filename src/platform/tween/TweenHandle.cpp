/*
 * Passes settings on to a tween's shared state through a weak pointer. Each call locks it first,
 * so an empty handle, or one whose state is gone, quietly does nothing. Setters return the handle
 * for chaining.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>

#include "platform/tween/TweenState.h"

namespace grel {

TweenHandle& TweenHandle::SetEase(Ease ease) {
  const bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
  return SetEase(ease, elastic ? Easing::kAmplitude : Easing::kOvershoot, Easing::kPeriod);
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  // Allowed while the tween runs: the next frame uses the new curve at the time already reached,
  // so the value may jump.
  if (auto s = state_.lock()) {
    s->ease = ease;
    s->overshootOrAmplitude = overshootOrAmplitude;
    s->period = period;
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Progress is measured as elapsed minus delay, so a later change would shift a running tween.
  if (auto s = state_.lock(); s && !s->started) s->delay = std::max(seconds, 0.0f);
  return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
  if (auto s = state_.lock(); s && !s->over) s->onComplete = std::move(onComplete);
  return *this;
}

bool TweenHandle::IsActive() const {
  auto s = state_.lock();
  return s && !s->over && s->TargetAlive();
}

void TweenHandle::Cancel() {
  if (auto s = state_.lock()) {
    // Only marks the state; the runner removes it at the end of its next frame hook.
    s->over = true;
    s->onComplete = nullptr;
  }
}

}  // namespace grel
