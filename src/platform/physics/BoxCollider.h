#pragma once
// A box, `size` wide and centred at `center` in the object's own frame (scaled by its transform;
// a mirrored scale gives the same box at the mirrored place).
#include "platform/physics/Collider.h"

namespace grel {

class BoxCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  void WorldBox(Vec3& worldCenter, Quat& rotation, Vec3& halfExtents) const override;
};

}  // namespace grel
