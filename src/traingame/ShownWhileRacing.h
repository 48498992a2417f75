#pragma once
// Keeps its object (a hint, a gauge) on screen only until the race is won or lost.
#include "platform/core/Behaviour.h"

namespace grel {

class ShownWhileRacing : public Behaviour {
 public:
  void OnFrame() override;
};

}  // namespace grel
