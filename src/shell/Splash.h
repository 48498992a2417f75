#pragma once
// The race's splash: loads the scene "Menu" 1.5 s (scaled time) after it starts, with no fade,
// and opens the publisher's web site from its button.
#include "platform/core/Behaviour.h"

namespace grel {

class Splash : public Behaviour {
 public:
  static constexpr float kWait = 1.5f;

  void OnStart() override;
  void OpenVantora();

 private:
  Routine LoadMenu();
};

}  // namespace grel
