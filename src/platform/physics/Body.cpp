/*
 * Enters the body in its world's PhysicsSystem when enabled, unless it already has one, and takes
 * it out when disabled.
 */
#include "platform/physics/Body.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace grel {

void Body::OnEnable() {
  if (system_) return;
  if (World* world = GetWorld())
    if (auto* physics = world->FindSystem<PhysicsSystem>()) physics->AddBody(*this);
}

void Body::OnDisable() {
  if (system_) system_->RemoveBody(*this);
}

}  // namespace grel
