/*
 * Binds the text names of two components and their fields to C++ types and member pointers, so a
 * member can be renamed without changing the name it is registered under.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Body.h"

namespace grel {

void RegisterPhysicsTypes() {
  TypeRegistry::Register<BoxCollider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size)
      .Field("isTrigger", &BoxCollider::isTrigger);
  TypeRegistry::Register<Body>("Body")
      .Field("mass", &Body::mass)
      .Field("drag", &Body::drag)
      .Field("isKinematic", &Body::isKinematic)
      .Field("useGravity", &Body::useGravity);
}

}  // namespace grel
