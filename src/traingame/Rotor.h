#pragma once
// Turns its object steadily about one of its own axes (a windmill's sails, a wheel).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace grel {

class Rotor : public Behaviour {
 public:
  Vec3 axis{0, 0, 1};            // local
  float degreesPerSecond = 45;

  void OnFrame() override;
};

}  // namespace grel
