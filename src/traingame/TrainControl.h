#pragma once
// A train's reaction to what it touches: the player's car loses the race, a computer car stops
// being driven. The train's motion is not its business (TrainMover moves the trains here).
#include "platform/core/Behaviour.h"

namespace grel {

class TrainControl : public Behaviour {
 public:
  void OnContactEntered(const Contact& contact) override;
};

}  // namespace grel
