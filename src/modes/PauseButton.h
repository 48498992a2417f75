#pragma once
// On an interface button: a click or tap pauses the level mode, or resumes it.
#include "platform/core/Behaviour.h"

namespace grel {

class PauseButton : public Behaviour {
 public:
  // Listens to the button on its own object.
  void OnCreate() override;
  void OnClick();
};

}  // namespace grel
