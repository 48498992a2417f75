#include "platform/physics/Rigidbody.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace grel {

Vec3 Rigidbody::Velocity() const { return velocity_; }
void Rigidbody::SetVelocity(const Vec3& v) { velocity_ = v; }

void Rigidbody::OnEnable() {
  if (World* world = GetWorld())
    if (auto* physics = world->FindSystem<PhysicsSystem>()) physics->RigidbodyChanged(*this);
}

void Rigidbody::OnDisable() {
  if (World* world = GetWorld())
    if (auto* physics = world->FindSystem<PhysicsSystem>()) physics->RigidbodyChanged(*this);
}

}  // namespace grel
