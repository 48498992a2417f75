#include "traingame/HoldInput.h"

#include "platform/input/Input.h"

namespace grel {

bool HoldInput::Held() { return Input::PointerHeld() || Input::KeyHeld(Key::Space) || Input::KeyHeld(Key::Up); }

bool HoldInput::Released() {
  const bool pointer = Input::PointerHeld(), space = Input::KeyHeld(Key::Space), up = Input::KeyHeld(Key::Up);
  // A control let go counts unless another one still holds; the same one pressed again since
  // still counts, as the pointer alone would.
  return (Input::PointerReleased() && !space && !up) || (Input::KeyReleased(Key::Space) && !pointer && !up) ||
         (Input::KeyReleased(Key::Up) && !pointer && !space);
}

}  // namespace grel
