#pragma once
// Turns a key or game-pad press into a short touch gesture, so the game's own swipe and tap
// logic reads the keyboard exactly as it reads a finger:
//   swipe: Began at the screen centre; Moved by kSwipeFraction of the screen's smaller side in
//          the direction on the next frame; Ended there on the frame after.
//   tap:   Began at the centre; Ended there on the next frame.
// Gestures run one after another (the game reads one touch), at most kMaxQueued waiting.
#include <deque>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace grel {

class GestureSynthesizer {
 public:
  static constexpr float kSwipeFraction = 0.2f;
  static constexpr int kMaxQueued = 4;
  // Far above any real finger or the mouse (0).
  static constexpr int kFingerId = 1000;

  // direction: a screen direction (y up), e.g. (1, 0) for right.
  void QueueSwipe(Vec2 direction);
  void QueueTap();
  // Appends this frame's events of the running gesture; call once per frame.
  void Step(std::vector<InputEvent>& out);

 private:
  struct Gesture {
    Vec2 direction{0.0f};
    bool tap = false;
  };

  std::deque<Gesture> queued_;
  bool active_ = false;
  Gesture current_;
  int step_ = 0;
  Vec2 start_{0.0f}, end_{0.0f};
};

}  // namespace grel
