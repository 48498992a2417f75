#pragma once
// One finger on the screen as the game sees it in the current frame.
#include "platform/core/Math.h"

namespace grel {

enum class TouchPhase {
  Began,       // put down this frame
  Moved,       // down, and its position changed since last frame
  Stationary,  // down, and its position did not change
  Ended,       // lifted this frame; gone next frame
  Canceled,    // taken away by the system (focus lost); gone next frame
};

struct Touch {
  int fingerId = -1;  // stable for the life of the touch; the mouse is 0
  TouchPhase phase = TouchPhase::Canceled;
  Vec2 position{0.0f, 0.0f};       // pixels, origin bottom-left
  Vec2 deltaPosition{0.0f, 0.0f};  // pixels moved since last frame; zero when it began

  bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
  bool operator==(const Touch&) const = default;
};

const char* TouchPhaseName(TouchPhase phase);

}  // namespace grel
