#pragma once
// Moves its object a fixed share of the remaining way towards a target point every physics step.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class SmoothFollow : public Behaviour {
 public:
  Ref<Transform> target;
  float smoothSpeed = 0.125f;  // share of the remaining distance per physics step
  Vec3 offset{0, 0, 0};

  void OnPhysicsStep() override;
};

}  // namespace grel
