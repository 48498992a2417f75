#pragma once
// Vector, quaternion and colour arithmetic of the engine. Coordinates: y up, forward +z, right +x;
// Euler angles in degrees, applied z, then x, then y; read back in [0, 360).
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace grel {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  Vec4 ToVec4() const { return {r, g, b, a}; }
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

Quat Identity();
// Rotation from Euler angles in degrees (z first, then x, then y).
Quat FromEuler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 ToEuler(const Quat& q);
// Rotation of `degrees` about `axis`.
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) looks along `forward`, with `up` kept as close as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Normalised linear blend of two rotations (the shorter way round).
Quat Nlerp(const Quat& a, const Quat& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);

float Lerp(float a, float b, float t);          // t clamped to [0, 1]
float Mix(float a, float b, float t);           // t not clamped
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
Color Lerp(const Color& a, const Color& b, float t);
float ClampToUnit(float v);
float StepTowards(float current, float target, float maxDelta);
Vec3 StepTowards(const Vec3& current, const Vec3& target, float maxDistance);
// Critically damped spring towards `target`; `velocity` carries state between calls.
// smoothTime and frameTime in seconds; maxSpeed in units per second.
float DampTowards(float current, float target, float& velocity, float smoothTime, float frameTime,
                  float maxSpeed = 1e30f);
Vec3 DampTowards(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                 float frameTime, float maxSpeed = 1e30f);
bool NearlyEqual(float a, float b);
// Angle in [0, 360).
float Repeat360(float degrees);

}  // namespace math
}  // namespace grel
