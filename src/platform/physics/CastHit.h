#pragma once
// The nearest hit of a line cast or ray cast. The references read null once the collider or its
// object is torn down, so a hit may be kept across frames.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grel {

class Collider;
class SceneObject;

struct CastHit {
  Ref<Collider> collider;
  Ref<SceneObject> object;  // the collider's object
  Vec3 point{0, 0, 0};         // world position where the cast enters the collider
  Vec3 normal{0, 0, 0};        // unit normal of the face entered
  float distance = 0;          // world units from the start of the cast
};

}  // namespace grel
