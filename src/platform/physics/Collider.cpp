/*
 * Connects a collider's enable and disable hooks to the physics system, registering it when no
 * system holds it.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace grel {

OrientedBox Collider::WorldBox() const {
  return OrientedBox::FromMatrix(GetTransform().LocalToWorld(), center, LocalSize());
}

Body* Collider::AttachedBody() const { return system_ ? system_->BodyOf(*this) : nullptr; }

void Collider::OnEnable() {
  // Stays set after a disable until the next step frees the slot, so re-enabling before then keeps
  // its touching pairs.
  if (system_) {
    system_->ColliderSwitchedOn(*this);
    return;
  }
  if (World* world = GetWorld())
    if (auto* physics = world->FindSystem<PhysicsSystem>()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
  if (system_) system_->ColliderSwitchedOff(*this);
}

}  // namespace grel
