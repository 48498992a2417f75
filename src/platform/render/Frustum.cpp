/*
 * Takes the planes bounding a view volume out of a matrix and tests spheres against them.
 */
#include "platform/render/Frustum.h"

namespace grel {

// Clip space keeps -w <= x, y, z <= w, so each plane is row 3 plus or minus another row. Dividing
// by the normal's length turns dot products into true distances.
Frustum::Frustum(const Mat4& m) {
  const Mat4 t = glm::transpose(m);  // rows of m as columns
  const Vec4 row0 = t[0], row1 = t[1], row2 = t[2], row3 = t[3];
  const Vec4 raw[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (int i = 0; i < 6; ++i) {
    const float length = glm::length(Vec3(raw[i]));
    planes_[i] = length > 0 ? raw[i] / length : raw[i];
  }
}

// A sphere just outside an edge or corner may still pass, but one that touches the volume is not
// rejected.
bool Frustum::IntersectsSphere(const Vec3& center, float radius) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
  return true;
}

}  // namespace grel
