#pragma once
// Makes the colliders of its object and of its descendants (those without a nearer body of their
// own) move as one body. Dynamic: simulated under gravity and contacts, its transform written
// back after each physics step. Kinematic: follows its transform, pushing dynamic bodies on its
// way. A disabled rigid body is as good as none: its colliders stand still, or join the next
// body up.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace grel {

class PhysicsSystem;

class Body final : public Behaviour {
 public:
  float mass = 1;            // dynamic bodies only; above zero
  float drag = 0;            // per physics step the velocity is multiplied by 1 / (1 + drag x step)
  bool isKinematic = false;  // follows its transform instead of being simulated
  bool useGravity = true;

  // World units per second. Set on a dynamic body it takes effect at the next physics step; a
  // kinematic body reports how fast its transform carried it over the last step.
  Vec3 Velocity() const { return velocity_; }
  void SetVelocity(const Vec3& velocity) { velocity_ = velocity; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  Vec3 velocity_{0, 0, 0};
  PhysicsSystem* system_ = nullptr;
  int slot_ = -1;
};

}  // namespace grel
