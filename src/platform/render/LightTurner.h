#pragma once
// Turns its object steadily about the world's vertical axis: the showroom's sun sweeps round so
// the shadows visibly move.
#include "platform/core/Behaviour.h"

namespace grel {

class LightTurner : public Behaviour {
 public:
  float degreesPerSecond = 20.0f;
  void OnFrame() override;
};

}  // namespace grel
