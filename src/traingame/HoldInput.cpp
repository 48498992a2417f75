#include "traingame/HoldInput.h"

#include "platform/input/Input.h"

namespace grel {

bool HoldInput::Held() { return Input::PointerHeld() || Input::KeyHeld(Key::Space) || Input::KeyHeld(Key::Up); }

bool HoldInput::Released() {
  const bool letGo = Input::PointerReleased() || Input::KeyReleased(Key::Space) || Input::KeyReleased(Key::Up);
  return letGo && !Held();
}

}  // namespace grel
