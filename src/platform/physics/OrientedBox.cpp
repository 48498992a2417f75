#include "platform/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace grel {
namespace {
constexpr float kTiny = 1e-12f;

Vec3 AnyPerpendicular(const Vec3& v) {
  Vec3 other = std::fabs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}
}  // namespace

OrientedBox OrientedBox::FromMatrix(const Mat4& m, const Vec3& center, const Vec3& size) {
  OrientedBox box;
  box.center = Vec3(m * Vec4(center, 1.0f));
  Vec3 direction[3];
  for (int i = 0; i < 3; ++i) {
    const Vec3 column(m[i]);
    const float columnLength = glm::length(column);
    box.half[i] = 0.5f * columnLength * std::fabs(size[i]);
    // A flat box still needs its axis: the transform's, or any when that is squashed too.
    if (columnLength > kTiny) direction[i] = column * ((size[i] < 0 ? -1.0f : 1.0f) / columnLength);
    else direction[i] = Vec3(i == 0, i == 1, i == 2);
  }
  box.axis[0] = direction[0];
  Vec3 second = direction[1] - glm::dot(direction[1], box.axis[0]) * box.axis[0];
  box.axis[1] = glm::length(second) > 1e-6f ? glm::normalize(second) : AnyPerpendicular(box.axis[0]);
  // The third axis keeps the frame a rotation; the box is symmetric, so a mirror changes nothing.
  box.axis[2] = glm::cross(box.axis[0], box.axis[1]);
  return box;
}

OrientedBox OrientedBox::Relative(const Vec3& position, const Quat& rotation) const {
  const Quat inverse = glm::inverse(rotation);
  OrientedBox box = *this;
  box.center = inverse * (center - position);
  for (int i = 0; i < 3; ++i) box.axis[i] = inverse * axis[i];
  return box;
}

OrientedBox OrientedBox::Placed(const Vec3& position, const Quat& rotation) const {
  OrientedBox box = *this;
  box.center = rotation * center + position;
  for (int i = 0; i < 3; ++i) box.axis[i] = rotation * axis[i];
  return box;
}

Quat OrientedBox::Rotation() const { return glm::normalize(glm::quat_cast(glm::mat3(axis[0], axis[1], axis[2]))); }

void OrientedBox::BoundsOf(const Mat4& m, const Vec3& center, const Vec3& size, Vec3& min, Vec3& max) {
  // Written out per component: this runs for every collider moved between casts.
  const Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  // A skewed matrix (a turned child of a stretched parent) is squared away in FromMatrix, which
  // makes a box the image of the local one does not hold: those take the long way.
  constexpr float kSkew = 1e-10f;  // squared cosine between columns
  const float l0 = glm::dot(c0, c0), l1 = glm::dot(c1, c1), l2 = glm::dot(c2, c2);
  const float d01 = glm::dot(c0, c1), d02 = glm::dot(c0, c2), d12 = glm::dot(c1, c2);
  if (d01 * d01 > kSkew * l0 * l1 || d02 * d02 > kSkew * l0 * l2 || d12 * d12 > kSkew * l1 * l2) {
    FromMatrix(m, center, size).Bounds(min, max);
    return;
  }
  const float hx = 0.5f * std::fabs(size.x), hy = 0.5f * std::fabs(size.y), hz = 0.5f * std::fabs(size.z);
  const Vec3 mid = c0 * center.x + c1 * center.y + c2 * center.z + Vec3(m[3]);
  const Vec3 reach(std::fabs(c0.x) * hx + std::fabs(c1.x) * hy + std::fabs(c2.x) * hz,
                   std::fabs(c0.y) * hx + std::fabs(c1.y) * hy + std::fabs(c2.y) * hz,
                   std::fabs(c0.z) * hx + std::fabs(c1.z) * hy + std::fabs(c2.z) * hz);
  min = mid - reach;
  max = mid + reach;
}

void OrientedBox::Bounds(Vec3& min, Vec3& max) const {
  const Vec3 reach = glm::abs(axis[0]) * half[0] + glm::abs(axis[1]) * half[1] + glm::abs(axis[2]) * half[2];
  min = center - reach;
  max = center + reach;
}

bool OrientedBox::RayEntry(const Vec3& origin, const Vec3& direction, float maxT, float& t, Vec3& normal) const {
  const Vec3 offset = origin - center;
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int entryAxis = -1;
  float entrySign = 0;
  for (int i = 0; i < 3; ++i) {
    const float p = glm::dot(axis[i], offset);
    const float q = glm::dot(axis[i], direction);
    if (q == 0.0f) {
      // Running along this axis' faces: inside the slab or never in.
      if (std::fabs(p) >= half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - p) / q;
    float t2 = (half[i] - p) / q;
    float sign = -1.0f;  // entering through the negative face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tNear) {
      tNear = t1;
      entryAxis = i;
      entrySign = sign;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  // No entering face: a zero direction. A negative entry: the ray starts inside.
  if (entryAxis < 0 || tNear < 0.0f || tNear > maxT) return false;
  t = tNear;
  normal = axis[entryAxis] * entrySign;
  return true;
}

bool OrientedBox::Overlaps(const OrientedBox& b, float slop) const {
  // Separating axis test over the 15 candidate axes. The padding keeps near-parallel edge pairs
  // from producing a degenerate axis that would wrongly separate.
  constexpr float kPad = 1e-6f;
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + kPad;
    }
  const Vec3 d = b.center - center;
  const float tA[3] = {glm::dot(d, axis[0]), glm::dot(d, axis[1]), glm::dot(d, axis[2])};

  // Face axes: here the slop turns touching into "apart".
  for (int i = 0; i < 3; ++i) {
    const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
    if (std::fabs(tA[i]) >= half[i] + rb - slop) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = half[0] * absR[0][j] + half[1] * absR[1][j] + half[2] * absR[2][j];
    const float tB = tA[0] * r[0][j] + tA[1] * r[1][j] + tA[2] * r[2][j];
    if (std::fabs(tB) >= ra + b.half[j] - slop) return false;
  }
  // Edge-edge axes (not unit length, so no slop there).
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = half[i1] * absR[i2][j] + half[i2] * absR[i1][j];
      const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
      const float dist = std::fabs(tA[i2] * r[i1][j] - tA[i1] * r[i2][j]);
      if (dist > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace grel
