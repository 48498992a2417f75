#pragma once
// The way home from a page that is not a game in play (a game's own menu, a game-over page):
// Escape (a phone's back gesture) or its button loads the home screen.
#include <string>

#include "platform/core/Behaviour.h"

namespace grel {

class HomeLink : public Behaviour {
 public:
  std::string homeScene = "Home";

  void GoHome();
  void OnFrame() override;
};

}  // namespace grel
