#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace grel {

void Collider::OnEnable() {
  if (World* world = GetWorld())
    if (auto* physics = world->FindSystem<PhysicsSystem>()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
  if (system_) system_->RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  Rigidbody* rb = GetGameObject().GetComponentInParent<Rigidbody>();
  return rb && rb->IsEnabled() ? rb : nullptr;
}

void BoxCollider::WorldBox(Vec3& worldCenter, Quat& rotation, Vec3& halfExtents) const {
  const Transform& t = GetTransform();
  worldCenter = t.TransformPoint(center);
  rotation = t.Rotation();
  halfExtents = glm::abs(size * t.LossyScale()) * 0.5f;
}

}  // namespace grel
