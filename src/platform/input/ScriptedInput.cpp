/*
 * Queues scripted events by frame and hands them out one frame per CollectFrame call. The builder
 * calls reach the queue through At, which finds the frame under the cursor, and Wait moves that
 * cursor. Reading removes the front frame and pulls the cursor back by one, so it keeps pointing
 * at the same scripted frame.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace grel {

std::vector<InputEvent>& ScriptedInput::At(int offset) {
  // Frames skipped by Wait are created here, empty, when a later event needs them.
  const std::size_t index = std::size_t(cursor_ + offset);
  while (frames_.size() <= index) frames_.emplace_back();
  return frames_[index];
}

ScriptedInput& ScriptedInput::Add(const InputEvent& event) {
  At(0).push_back(event);
  // A cancel carries no position, so the finger's last one is kept.
  if (event.IsTouch() && event.kind != InputEvent::Kind::TouchCancel)
    lastPosition_[event.fingerId] = event.position;
  return *this;
}

ScriptedInput& ScriptedInput::Press(float x, float y, int finger) {
  return Add(InputEvent::Down(finger, {x, y}));
}

ScriptedInput& ScriptedInput::Move(float x, float y, int finger) {
  return Add(InputEvent::Move(finger, {x, y}));
}

ScriptedInput& ScriptedInput::Release(int finger) {
  const auto it = lastPosition_.find(finger);
  // A finger with no scripted position is released at (0, 0).
  return Add(InputEvent::Up(finger, it != lastPosition_.end() ? it->second : Vec2(0.0f)));
}

ScriptedInput& ScriptedInput::Release(float x, float y, int finger) {
  return Add(InputEvent::Up(finger, {x, y}));
}

ScriptedInput& ScriptedInput::Cancel(int finger) { return Add(InputEvent::Cancel(finger)); }

ScriptedInput& ScriptedInput::Tap(float x, float y, int finger) {
  Press(x, y, finger);
  Wait();
  return Release(x, y, finger);
}

ScriptedInput& ScriptedInput::Swipe(Vec2 from, Vec2 to, int frames, int finger) {
  // At least one step, which also keeps the division below from dividing by zero.
  frames = std::max(frames, 1);
  Press(from.x, from.y, finger);
  for (int i = 1; i <= frames; ++i) {
    Wait();
    // From (0, 0) to (90, 0) in 3 frames gives moves at x = 30, 60 and 90, then the release one
    // frame later.
    const Vec2 at = from + (to - from) * (float(i) / float(frames));
    Move(at.x, at.y, finger);
  }
  Wait();
  return Release(to.x, to.y, finger);
}

ScriptedInput& ScriptedInput::KeyDown(Key key) { return Add(InputEvent::Pressed(key)); }

ScriptedInput& ScriptedInput::KeyUp(Key key) { return Add(InputEvent::Released(key)); }

ScriptedInput& ScriptedInput::KeyStroke(Key key) {
  KeyDown(key);
  Wait();
  return KeyUp(key);
}

ScriptedInput& ScriptedInput::Focus(bool gained) {
  At(0).push_back(InputEvent::Focus(gained));
  return *this;
}

ScriptedInput& ScriptedInput::Wait(int frames) {
  cursor_ += std::max(frames, 0);
  return *this;
}

void ScriptedInput::CollectFrame(std::vector<InputEvent>& out) {
  if (frames_.empty()) {
    // Wait alone adds no frames, so the cursor can be ahead of an empty queue; each read still
    // uses up one waited frame.
    cursor_ = std::max(cursor_ - 1, 0);
    return;
  }
  out.insert(out.end(), frames_.front().begin(), frames_.front().end());
  frames_.pop_front();
  cursor_ = std::max(cursor_ - 1, 0);
}

}  // namespace grel
