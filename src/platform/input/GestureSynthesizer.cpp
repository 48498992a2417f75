/*
 * Queues swipes and taps and plays them back as synthetic touch events, one event per Step. The
 * next gesture starts on the Step after the previous one ends.
 */
#include "platform/input/GestureSynthesizer.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace grel {

void GestureSynthesizer::QueueSwipe(Vec2 direction) {
  // A zero direction has no length to normalise by. The running gesture has left the queue and
  // does not count towards kMaxQueued.
  if (direction == Vec2(0.0f) || int(queued_.size()) >= kMaxQueued) return;
  queued_.push_back({glm::normalize(direction), false});
}

void GestureSynthesizer::QueueTap() {
  if (int(queued_.size()) >= kMaxQueued) return;
  queued_.push_back({Vec2(0.0f), true});
}

void GestureSynthesizer::Step(std::vector<InputEvent>& out) {
  if (!active_) {
    if (queued_.empty()) return;
    current_ = queued_.front();
    queued_.pop_front();
    active_ = true;
    step_ = 0;
    // Placed with the screen as it is when the gesture starts.
    const float w = float(Input::ScreenWidth()), h = float(Input::ScreenHeight());
    start_ = Vec2(w * 0.5f, h * 0.5f);
    // At 1280 x 720 a swipe right goes from (640, 360) to (784, 360), as 0.2 * 720 = 144. A tap's
    // direction is zero, so it ends where it began.
    end_ = start_ + current_.direction * (kSwipeFraction * std::min(w, h));
  }
  const int last = current_.tap ? 1 : 2;
  if (step_ == 0)
    out.push_back(InputEvent::Down(kFingerId, start_, true));
  else if (step_ < last)
    out.push_back(InputEvent::Move(kFingerId, end_, true));
  else
    out.push_back(InputEvent::Up(kFingerId, end_, true));
  if (++step_ > last) active_ = false;
}

}  // namespace grel
