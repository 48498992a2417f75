#pragma once
// Escape (or the phone's back button) does what the scene binds to it: back to the menu.
#include "platform/core/Behaviour.h"
#include "platform/core/Events.h"

namespace grel {

class BackKey : public Behaviour {
 public:
  EventList<> onBack;

  void OnFrame() override;
};

}  // namespace grel
