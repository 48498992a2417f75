#pragma once
// What Tween's calls give back: settings for the tween just made, chained
//   Tween::MoveLocalY(title, 250, 0.65f).SetEase(Ease::InBack, 2).SetDelay(0.125f);
// A handle may be kept; once its tween is over it changes nothing.
#include <functional>
#include <memory>

#include "platform/tween/Easing.h"

namespace grel {

struct TweenState;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

  // The curve from the start value to the target; back curves take the overshoot, elastic
  // ones the amplitude and period (see Easing).
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetEase(Ease ease, float overshootOrAmplitude, float period = Easing::kPeriod);
  // Seconds of scaled time before the tween starts (and takes its start value); no effect
  // once it has started.
  TweenHandle& SetDelay(float seconds);
  // Called once, right after the value has landed on its target; not called when the tween is
  // cancelled or its object is destroyed.
  TweenHandle& SetOnComplete(std::function<void()> onComplete);

  // True while the tween waits for its delay or runs.
  bool IsActive() const;
  // Ends the tween where it is, without its completion call.
  void Cancel();

 private:
  std::weak_ptr<TweenState> state_;
};

}  // namespace grel
