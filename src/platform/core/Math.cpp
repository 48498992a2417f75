/*
 * Implements the engine's rotations, blends and smoothing as functions without stored state.
 * Angles enter and leave in degrees and are converted to radians for the trigonometry. DampTowards
 * is the one whose result depends on earlier calls, through the velocity that the caller keeps.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace grel::math {

Quat Identity() { return Quat(1, 0, 0, 0); }

// The axis may have any length except zero, which cannot be normalised.
Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat FromEuler(const Vec3& d) {
  // Applied z, then x, then y: q = qy * qx * qz.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
  if (r < 0) r += 360.0f;
  // A tiny negative value plus 360 can round to exactly 360, which has to read as 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 ToEuler(const Quat& qIn) {
  // Decompose R = Ry * Rx * Rz. With m = mat3(q) (columns), sin(x) = -m[2][1].
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Rounding can push the value slightly past 1, where asin would return NaN.
  float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all of the remaining turn into y.
    z = 0;
    // Near x = 90 or -90 degrees, cos(x) is close to 0 and the matrix entries used above vanish.
    // With z fixed at 0, the first column is (cos y, 0, -sin y), which still yields y.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < 1e-6f) return Identity();
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // forward is parallel to up, so the cross product has no direction; +z stands in for up.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  // Reached when forward also lies along z.
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = ClampToUnit(t);
  // q and -q are the same rotation; a negative dot product means that blending towards b would go
  // the long way round.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  Quat q(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
         a.z + (bb.z - a.z) * t);
  return glm::normalize(q);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, ClampToUnit(t)); }

float ClampToUnit(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * ClampToUnit(t); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * ClampToUnit(t); }
Color Lerp(const Color& a, const Color& b, float t) {
  t = ClampToUnit(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float StepTowards(float current, float target, float maxDelta) {
  // Returns the target itself, so repeated calls arrive exactly: from 0 to 10 in steps of 3 gives
  // 3, 6, 9, 10.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 StepTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0) return target;
  return current + d / len * maxDistance;
}

float DampTowards(float current, float target, float& velocity, float smoothTime, float frameTime,
                  float maxSpeed) {
  // Keeps the division below away from zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * frameTime;
  // A polynomial approximation of e^-x, the decay over this frame.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  // Moves the working target nearer when the distance was clamped; the true one stays in original
  // for the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * frameTime;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((original - current > 0.0f) == (out > original)) {
    // Lands on the target, and the velocity becomes 0 with it.
    out = original;
    velocity = frameTime > 0 ? (out - original) / frameTime : 0;
  }
  return out;
}

Vec3 DampTowards(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                 float frameTime, float maxSpeed) {
  Vec3 out;
  // The axes are damped separately, so maxSpeed applies per axis and not to the vector's length.
  for (int i = 0; i < 3; ++i)
    out[i] = DampTowards(current[i], target[i], velocity[i], smoothTime, frameTime, maxSpeed);
  return out;
}

bool NearlyEqual(float a, float b) {
  // The tolerance is 1e-6 for magnitudes up to 1 and grows beyond that: near 1000 it is about
  // 0.001.
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace grel::math
