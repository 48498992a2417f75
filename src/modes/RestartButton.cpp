/*
 * Ties a click on the object's own interface button to Game2::RestartGame, through
 * ListenToOwnButton.
 */
#include "modes/RestartButton.h"

#include "modes/Game2.h"
#include "modes/OwnButton.h"

namespace grel {

void RestartButton::OnCreate() { ListenToOwnButton(*this); }

void RestartButton::OnClick() {
  // Without a running level mode the click does nothing.
  if (Game2::instance) Game2::instance->RestartGame();
}

}  // namespace grel
