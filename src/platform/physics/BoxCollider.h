#pragma once
// A box-shaped collider: `size` in the object's local units around `center`.
#include "platform/physics/Collider.h"

namespace grel {

class BoxCollider final : public Collider {
 public:
  Vec3 size{1, 1, 1};

  Vec3 LocalSize() const override { return size; }
};

}  // namespace grel
