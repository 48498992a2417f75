#pragma once
// Makes its object's colliders move: simulated (dynamic), or following the transform (kinematic,
// still pushing dynamic bodies and feeling triggers). Drag slows the velocity each physics step
// by the factor 1 / (1 + drag x step).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace grel {

class Rigidbody : public Behaviour {
 public:
  float mass = 1;
  float drag = 0;
  bool isKinematic = false;
  bool useGravity = true;

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  Vec3 velocity_{0, 0, 0};
};

}  // namespace grel
