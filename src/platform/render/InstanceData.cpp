/*
 * Packs a matrix and a tint into the plain floats of one instance.
 */
#include "platform/render/InstanceData.h"

namespace grel {

InstanceData InstanceData::Make(const Mat4& model, const Vec4& tint) {
  InstanceData d;
  // glm stores columns one after another, so a straight copy keeps column-major order.
  const float* m = &model[0][0];
  for (int i = 0; i < 16; ++i) d.model[i] = m[i];
  d.tint[0] = tint.x;
  d.tint[1] = tint.y;
  d.tint[2] = tint.z;
  d.tint[3] = tint.w;
  return d;
}

}  // namespace grel
