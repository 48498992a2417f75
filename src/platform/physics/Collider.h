#pragma once
// A collision volume on a scene object's layer. Colliders follow their transforms; a disabled
// collider, or one on an inactive object, is out of the physics world at once.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace grel {

class PhysicsSystem;
class Rigidbody;

class Collider : public Behaviour {
 public:
  bool isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;
  // The rigid body this collider belongs to: on its own object or the nearest ancestor.
  Rigidbody* AttachedRigidbody() const;

  // World placement of the volume: centre, rotation and half extents (always positive).
  virtual void WorldBox(Vec3& center, Quat& rotation, Vec3& halfExtents) const = 0;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;  // the system that holds this collider, while it does
};

}  // namespace grel
