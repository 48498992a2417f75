#pragma once
// A box in world (or body) space: centre, three unit axes forming a rotation, and half extents.
// Casts and trigger overlaps are decided on these exactly, so a box is hit where it is drawn,
// edges and corners included.
#include "platform/core/Math.h"

namespace grel {

struct OrientedBox {
  Vec3 center{0, 0, 0};
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // right-handed, unit length
  Vec3 half{0.5f, 0.5f, 0.5f};                      // never negative

  // The box of local centre and size under a transform matrix. Scale, negative scale included,
  // goes into the extents (a mirrored box is the same set of points); skew is squared away.
  static OrientedBox FromMatrix(const Mat4& localToWorld, const Vec3& center, const Vec3& size);
  // World-axis bounds that hold FromMatrix(localToWorld, center, size) but for rounding, worked
  // out from the matrix alone (far cheaper than the box itself).
  static void BoundsOf(const Mat4& localToWorld, const Vec3& center, const Vec3& size, Vec3& min, Vec3& max);

  // This box seen from a frame placed at `position` with `rotation` (and back with Placed).
  OrientedBox Relative(const Vec3& position, const Quat& rotation) const;
  OrientedBox Placed(const Vec3& position, const Quat& rotation) const;
  Quat Rotation() const;
  // The smallest world-axis box around it.
  void Bounds(Vec3& min, Vec3& max) const;
  bool operator==(const OrientedBox&) const = default;

  // Where the ray origin + direction x t enters the box, for t in [0, maxT]. A ray that starts
  // inside, or only grazes a face it runs along, does not enter.
  bool RayEntry(const Vec3& origin, const Vec3& direction, float maxT, float& t, Vec3& normal) const;

  // True when the two boxes share volume deeper than `slop` world units (touching is not enough).
  bool Overlaps(const OrientedBox& other, float slop) const;
};

}  // namespace grel
