#pragma once
// A collision volume on its scene object's layer. It follows its transform (position, rotation,
// scale) and belongs to the rigid body on its own object or its nearest ancestor, else it stands
// still. Disabling it, or deactivating its object, takes it out of casts and overlaps at once.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/OrientedBox.h"

namespace grel {

class PhysicsSystem;
class Body;

class Collider : public Behaviour {
 public:
  Vec3 center{0, 0, 0};    // centre of the volume in the object's local units
  bool isTrigger = false;  // reports overlaps instead of blocking bodies

  // Size of the volume in the object's local units, before the transform's scale.
  virtual Vec3 LocalSize() const = 0;
  // The volume where its transform puts it now (world units).
  OrientedBox WorldBox() const;
  // The rigid body it moves with, while it is switched on; null for a standing collider.
  Body* AttachedBody() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Collider() = default;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;  // the physics world that holds it
  int slot_ = -1;                    // its place there
};

}  // namespace grel
