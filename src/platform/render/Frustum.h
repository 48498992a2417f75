#pragma once
// The six planes of a view volume, for skipping what a pass cannot see.
#include "platform/core/Math.h"

namespace grel {

class Frustum {
 public:
  // From a GL view-projection matrix (clip depth -1..1).
  explicit Frustum(const Mat4& viewProjection);
  bool IntersectsSphere(const Vec3& center, float radius) const;

 private:
  Vec4 planes_[6];  // xyz inward unit normal, w offset
};

}  // namespace grel
