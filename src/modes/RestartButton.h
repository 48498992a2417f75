#pragma once
// On an interface button: a click or tap starts the level mode again at level 1.
#include "platform/core/Behaviour.h"

namespace grel {

class RestartButton : public Behaviour {
 public:
  // Listens to the button on its own object.
  void OnCreate() override;
  void OnClick();
};

}  // namespace grel
