#pragma once
// The page after a lost race ("GameOver" scene): try the same level again, or back to the menu.
#include "platform/core/Behaviour.h"

namespace grel {

class GameOverMenu : public Behaviour {
 public:
  void LoadLevel();
  void MainMenu();
};

}  // namespace grel
