#pragma once
// Where the input of a frame comes from: the SDL back end, a test script, or a replayed
// recording. The input system asks once per frame, in the world's read-input phase.
#include <vector>

#include "platform/input/InputEvent.h"

namespace grel {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends, in the order they happened, the events that arrived since the last call.
  virtual void CollectFrame(std::vector<InputEvent>& out) = 0;
};

}  // namespace grel
