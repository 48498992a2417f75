/*
 * Polls Escape every frame and passes a press to onBack.
 */
#include "traingame/BackKey.h"

#include "platform/input/Input.h"

namespace grel {

void BackKey::OnFrame() {
  if (Input::KeyPressed(Key::Escape)) onBack.Invoke();
}

}  // namespace grel
