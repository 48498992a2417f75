#pragma once
// Input written by a test, frame by frame. The script is a list of frames; each frame read by
// the input system takes the first one. Calls add events to the frame being scripted (the
// next frame to be read, unless Wait moved further on); Tap, Swipe and KeyStroke span several
// frames and leave the cursor on their last one, so a Wait after them scripts the frame after.
//   input.Press(100, 200).Wait().Move(140, 200).Wait(3).Release();
// Positions are pixels, origin bottom-left, as the game reads them.
#include <deque>
#include <map>
#include <vector>

#include "platform/input/InputSource.h"

namespace grel {

class ScriptedInput : public InputSource {
 public:
  ScriptedInput& Press(float x, float y, int finger = 0);
  ScriptedInput& Move(float x, float y, int finger = 0);
  // At the finger's last scripted position.
  ScriptedInput& Release(int finger = 0);
  ScriptedInput& Release(float x, float y, int finger = 0);
  ScriptedInput& Cancel(int finger = 0);
  // Pressed on the cursor frame, released at the same place on the next.
  ScriptedInput& Tap(float x, float y, int finger = 0);
  // Pressed at `from`, moved in `frames` even steps (at least one) over the following frames
  // to `to`, released there on the frame after the last step.
  ScriptedInput& Swipe(Vec2 from, Vec2 to, int frames = 1, int finger = 0);
  ScriptedInput& KeyDown(Key key);
  ScriptedInput& KeyUp(Key key);
  // Down on the cursor frame, up on the next.
  ScriptedInput& KeyStroke(Key key);
  // The window losing or getting back the focus, on the cursor frame.
  ScriptedInput& Focus(bool gained);
  // Moves the cursor `frames` frames on (at least 0).
  ScriptedInput& Wait(int frames = 1);

  // Any event for an arbitrary frame (recordings and tests of the raw event rules).
  ScriptedInput& Add(const InputEvent& event);

  void CollectFrame(std::vector<InputEvent>& out) override;
  // Frames scripted and not read yet.
  int FramesLeft() const { return int(frames_.size()); }

 private:
  std::vector<InputEvent>& At(int offset);

  std::deque<std::vector<InputEvent>> frames_;
  int cursor_ = 0;  // index into frames_ of the frame being scripted
  std::map<int, Vec2> lastPosition_;
};

}  // namespace grel
