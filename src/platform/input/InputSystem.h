#pragma once
// Builds each frame's input state from the events its source queued since the last frame.
// Runs in the world's read-input phase; game code reads the result through Input.
//
// Phases: a touch is Began in the frame it is put down, then Moved or Stationary by whether
// its position changed since the previous frame, Ended (or Canceled) in the frame it goes
// away, and is gone the frame after. Every touch shows Began for at least one frame and every
// key is held for at least one frame: an event that would cross a second boundary in the same
// frame (a press and release inside one frame, a new touch on a finger that just ended) waits
// for the next frame, together with the later events of that finger or key.
//
// Inside a physics step the "went down / went up" answers cover the time since the previous
// step instead of the frame (as frame time becomes the step there): a frame may run no step
// or several, and a step hook must still see each press and release once.
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/InputSource.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace grel {

class InputSystem : public WorldSystem {
 public:
  explicit InputSystem(InputSource* source = nullptr) : source_(source) {}

  // Not owned; null reads no input (the state still advances, so touches end their phases).
  void SetSource(InputSource* source) { source_ = source; }
  InputSource* Source() const { return source_; }

  void ReadInput(World&) override;
  // Runs after the step hooks of each physics step: what they have seen is cleared.
  void SimulatePhysics(World&, float step) override;
  // One frame's worth of ReadInput with the given events instead of the source's.
  void Advance(const std::vector<InputEvent>& events);
  // Forgets every touch, key and waiting event.
  void Reset();

  // ---- the current frame ----
  const std::vector<Touch>& Touches() const { return visible_; }         // oldest first
  const std::vector<Touch>& ClaimedTouches() const { return claimed_; }  // oldest first
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerDown() const { return pointerDown_; }
  bool PointerUp() const { return pointerUp_; }
  Vec2 PointerPosition() const { return pointerPosition_; }
  bool KeyHeld(Key key) const { return held_.test(std::size_t(key)); }
  bool KeyWentDown(Key key) const { return down_.test(std::size_t(key)); }
  bool KeyWentUp(Key key) const { return up_.test(std::size_t(key)); }
  // The same since the previous physics step (or since input began).
  bool PointerDownSinceStep() const { return stepPointerDown_; }
  bool PointerUpSinceStep() const { return stepPointerUp_; }
  bool KeyWentDownSinceStep(Key key) const { return stepDown_.test(std::size_t(key)); }
  bool KeyWentUpSinceStep(Key key) const { return stepUp_.test(std::size_t(key)); }
  // The window lost or got back the focus this frame (both when it did both).
  bool FocusLost() const { return focusLost_; }
  bool FocusGained() const { return focusGained_; }
  std::uint64_t FramesRead() const { return framesRead_; }

 private:
  struct Tracked {
    Touch touch;
    Vec2 previous{0.0f};
    bool claimed = false;
    bool beganNow = false;
  };

  Tracked* FindTracked(int fingerId);
  // False when the event must wait for the next frame.
  bool ApplyTouch(const InputEvent& e);
  bool ApplyKey(const InputEvent& e);
  void Publish();

  InputSource* source_ = nullptr;
  std::vector<Tracked> tracked_;  // in the order the touches began
  std::vector<Touch> visible_, claimed_;
  std::vector<InputEvent> waiting_;
  std::bitset<kKeyCount> held_, down_, up_;
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  bool focusLost_ = false, focusGained_ = false;
  std::bitset<kKeyCount> stepDown_, stepUp_;
  bool stepPointerDown_ = false, stepPointerUp_ = false;
  Vec2 pointerPosition_{0.0f};
  std::uint64_t framesRead_ = 0;
};

}  // namespace grel
