/*
 * Turns queued events into one consistent state per frame. ReadInput collects from the source and
 * calls Advance, which ages the tracked touches, applies held-back events and then new ones, and
 * ends in Publish. ApplyTouch and ApplyKey return false for an event that must wait, and Advance
 * keeps it in waiting_ for the next call. Publish derives the touch lists and the pointer, and
 * adds the frame's presses and releases to the step flags, which SimulatePhysics clears.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace grel {

void InputSystem::ReadInput(World&) {
  std::vector<InputEvent> events;
  if (source_) source_->CollectFrame(events);
  Advance(events);
}

void InputSystem::SimulatePhysics(World&, float) {
  stepDown_.reset();
  stepUp_.reset();
  stepPointerDown_ = stepPointerUp_ = false;
}

// Leaves the source, the last pointer position and the count of frames read as they are.
void InputSystem::Reset() {
  tracked_.clear();
  visible_.clear();
  claimed_.clear();
  waiting_.clear();
  held_.reset();
  down_.reset();
  up_.reset();
  focusLost_ = focusGained_ = false;
  pointerHeld_ = pointerDown_ = pointerUp_ = false;
  stepDown_.reset();
  stepUp_.reset();
  stepPointerDown_ = stepPointerUp_ = false;
}

// The pointer goes into tracked_ and is invalid once a touch is added or erased. A touch that
// ended this frame is still found, which is how ApplyTouch knows the finger must wait.
InputSystem::Tracked* InputSystem::FindTracked(int fingerId) {
  for (Tracked& t : tracked_)
    if (t.touch.fingerId == fingerId) return &t;
  return nullptr;
}

void InputSystem::Advance(const std::vector<InputEvent>& events) {
  ++framesRead_;
  // Touches that ended last frame have been shown once and go now, which frees their finger for a
  // press that waited.
  std::erase_if(tracked_, [](const Tracked& t) { return !t.touch.IsDown(); });
  for (Tracked& t : tracked_) {
    t.previous = t.touch.position;
    t.touch.phase = TouchPhase::Stationary;
    t.beganNow = false;
  }
  down_.reset();
  up_.reset();
  focusLost_ = focusGained_ = false;

  // Events held back last frame come first: they happened before this frame's.
  std::vector<InputEvent> pending;
  // The swap empties waiting_, so the loop below can refill it for the next frame.
  pending.swap(waiting_);
  pending.insert(pending.end(), events.begin(), events.end());

  // Once one event of a finger or key waits, its later ones wait too, or a move could overtake its
  // press. Others carry on.
  std::vector<int> blockedFingers;
  std::bitset<kKeyCount> blockedKeys;
  for (const InputEvent& e : pending) {
    if (e.IsFocus()) {
      (e.kind == InputEvent::Kind::FocusLost ? focusLost_ : focusGained_) = true;
    } else if (e.IsTouch()) {
      const bool blocked =
          std::find(blockedFingers.begin(), blockedFingers.end(), e.fingerId) != blockedFingers.end();
      if (blocked || !ApplyTouch(e)) {
        if (!blocked) blockedFingers.push_back(e.fingerId);
        waiting_.push_back(e);
      }
    } else {
      const std::size_t k = std::size_t(e.key);
      // Drops a key outside the table; bitset's test would throw on it.
      if (k >= std::size_t(kKeyCount)) continue;
      if (blockedKeys.test(k) || !ApplyKey(e)) {
        blockedKeys.set(k);
        waiting_.push_back(e);
      }
    }
  }

  for (Tracked& t : tracked_) {
    // Began, Ended and Canceled stand. A touch that moved away and back within the frame counts as
    // Stationary.
    if (t.touch.phase == TouchPhase::Stationary || t.touch.phase == TouchPhase::Moved)
      t.touch.phase = t.touch.position != t.previous ? TouchPhase::Moved : TouchPhase::Stationary;
    t.touch.deltaPosition = t.beganNow ? Vec2(0.0f) : t.touch.position - t.previous;
  }
  Publish();
}

// Press, move and release arriving together take two frames: the first shows Began at the press
// position, and the second applies both the move and the release and shows Ended.
bool InputSystem::ApplyTouch(const InputEvent& e) {
  Tracked* t = FindTracked(e.fingerId);
  switch (e.kind) {
    case InputEvent::Kind::TouchDown:
      if (!t) {
        Tracked fresh;
        fresh.touch.fingerId = e.fingerId;
        fresh.touch.phase = TouchPhase::Began;
        fresh.touch.position = e.position;
        fresh.previous = e.position;
        fresh.beganNow = true;
        // Decided once, at the press; the touch keeps its claim wherever it moves.
        fresh.claimed = !e.synthetic && Input::ClaimsPointer(e.position);
        tracked_.push_back(fresh);
        return true;
      }
      if (!t->touch.IsDown()) return false;  // the finger ended this frame: begin again next
      if (t->beganNow) return false;
      t->touch.position = e.position;  // a second press of a finger already down: a move
      return true;
    case InputEvent::Kind::TouchMove:
      if (!t || !t->touch.IsDown()) return true;  // nothing down to move: dropped
      if (t->beganNow) return false;              // keep the frame's Began at the press position
      t->touch.position = e.position;
      return true;
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::TouchCancel:
      if (!t || !t->touch.IsDown()) return true;
      if (t->beganNow) return false;
      if (e.kind == InputEvent::Kind::TouchUp) {
        t->touch.position = e.position;
        t->touch.phase = TouchPhase::Ended;
      } else {
        // A cancel brings no position, so the touch stays where it last was.
        t->touch.phase = TouchPhase::Canceled;
      }
      return true;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::FocusLost:
    case InputEvent::Kind::FocusGained:
      break;
  }
  return true;
}

// Down, up, down in one frame spreads over three: each change meets the flag set by the one before
// and waits for the next Advance to clear it.
bool InputSystem::ApplyKey(const InputEvent& e) {
  const std::size_t k = std::size_t(e.key);
  if (e.kind == InputEvent::Kind::KeyDown) {
    if (held_.test(k)) return true;  // repeats change nothing
    if (up_.test(k)) return false;
    held_.set(k);
    down_.set(k);
  } else {
    if (!held_.test(k)) return true;
    if (down_.test(k)) return false;
    held_.reset(k);
    up_.set(k);
  }
  return true;
}

void InputSystem::Publish() {
  visible_.clear();
  claimed_.clear();
  for (const Tracked& t : tracked_) (t.claimed ? claimed_ : visible_).push_back(t.touch);

  // Must be read before pointerHeld_ is overwritten, as both edges compare the two.
  const bool wasHeld = pointerHeld_;
  // The pointer is the oldest unclaimed touch still down. If that finger lifts while another is
  // down, the pointer jumps to the other with no up or down reported.
  const auto down = std::find_if(visible_.begin(), visible_.end(), [](const Touch& t) { return t.IsDown(); });
  pointerHeld_ = down != visible_.end();
  pointerDown_ = pointerHeld_ && !wasHeld;
  pointerUp_ = wasHeld && !pointerHeld_;
  if (pointerHeld_) {
    pointerPosition_ = down->position;
  } else if (pointerUp_) {
    // On release the pointer takes the final position of the first visible touch that ended.
    for (const Touch& t : visible_)
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        pointerPosition_ = t.position;
        break;
      }
  }
  // Added up, not assigned, so a press in a frame without a physics step is still there for the
  // next step.
  stepDown_ |= down_;
  stepUp_ |= up_;
  stepPointerDown_ = stepPointerDown_ || pointerDown_;
  stepPointerUp_ = stepPointerUp_ || pointerUp_;
}

}  // namespace grel
