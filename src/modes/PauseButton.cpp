/*
 * Ties a click on the object's own interface button to Game2::Pause, through ListenToOwnButton at
 * creation.
 */
#include "modes/PauseButton.h"

#include "modes/Game2.h"
#include "modes/OwnButton.h"

namespace grel {

void PauseButton::OnCreate() { ListenToOwnButton(*this); }

void PauseButton::OnClick() {
  // Without a running level mode the click does nothing.
  if (Game2::instance) Game2::instance->Pause();
}

}  // namespace grel
