#pragma once
// What a contact-entered notification tells the behaviours of one side. The pointers are valid
// for the call only; keep a Ref to hold on to the other collider or its object.
#include "platform/core/Math.h"

namespace grel {

class Collider;
class SceneObject;

struct Contact {
  Collider* collider = nullptr;      // the other collider, the one touched
  SceneObject* object = nullptr;  // the other collider's scene object
  Vec3 point{0, 0, 0};                // world position of the touch
  Vec3 normal{0, 1, 0};               // unit, from the other collider towards this side
  Vec3 relativeVelocity{0, 0, 0};     // the other side's velocity minus this side's, before the step
};

}  // namespace grel
