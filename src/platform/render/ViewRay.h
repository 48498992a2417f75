#pragma once
// A ray from a camera into the scene: a world origin and a unit direction.
#include "platform/core/Math.h"

namespace grel {

struct ViewRay {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace grel
