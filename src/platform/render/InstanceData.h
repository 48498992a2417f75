#pragma once
// What the renderer sends the GL for one drawn copy of a mesh: its world matrix and a colour
// multiplied into the material's (particles fade through it). The layout is the vertex
// attributes 1 to 5 of every mesh (see GpuMesh).
#include "platform/core/Math.h"

namespace grel {

struct InstanceData {
  float model[16];  // column-major world matrix
  float tint[4];    // linear rgb and alpha

  static InstanceData Make(const Mat4& model, const Vec4& tint);
};
static_assert(sizeof(InstanceData) == 20 * sizeof(float), "instance data is packed floats");

}  // namespace grel
