#pragma once
#include "platform/core/Math.h"

namespace grel {

class Collider;
class GameObject;

// The nearest hit of a cast.
struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Vec3 point{0, 0, 0};               // world
  Vec3 normal{0, 0, 0};
  float distance = 0;                // world units from the start of the cast
};

}  // namespace grel
