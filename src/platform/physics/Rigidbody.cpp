/*
 * Switching on hands the body to its world's physics system, if both exist; switching off takes it
 * out again.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace grel {

void Rigidbody::OnEnable() {
  if (system_) return;
  if (World* world = GetWorld())
    if (auto* physics = world->FindSystem<PhysicsSystem>()) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (system_) system_->RemoveBody(*this);
}

}  // namespace grel
