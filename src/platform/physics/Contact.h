#pragma once
// What a contact-entered notification tells: the other collider, its object, where and how.
#include "platform/core/Math.h"

namespace grel {

class Collider;
class GameObject;

struct Contact {
  Collider* collider = nullptr;    // the other one
  GameObject* gameObject = nullptr;
  Vec3 point{0, 0, 0};             // world
  Vec3 normal{0, 1, 0};            // from the other collider towards this one
  Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace grel
