/*
 * Turns the camera's transform, lens settings and Screen's size into matrices, point conversions
 * and picking rays, and chooses which live camera counts as primary. Screen conversions are
 * viewport conversions scaled by Screen's size, and rays start from ViewportToWorld at the near
 * plane. The perspective paths take their angle from VerticalFieldOfView, so picking agrees with
 * what is drawn even when a narrow screen widens the view. Nothing is cached: a change to the
 * transform, a field or Screen shows in the next call.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace grel {
namespace {

std::uint64_t gNextSerial = 1;

// Keeps a division by depth finite for points in the camera's plane, with the sign of the depth.
float SafeDepth(float z) {
  // A point exactly in the camera's plane (z = 0) is treated as just in front, so its viewport x
  // and y come out huge but finite.
  constexpr float kTiny = 1e-6f;
  if (std::fabs(z) >= kTiny) return z;
  return z < 0 ? -kTiny : kTiny;
}

bool Usable(const Camera& c, const World& world) {
  return c.GetWorld() == &world && c.IsEnabled() && c.GetSceneObject().ActiveInTree();
}

}  // namespace

Camera::Camera() : serial_(gNextSerial++) { LiveList<Camera>::Add(*this); }
Camera::~Camera() { LiveList<Camera>::Remove(*this); }

Camera* Camera::Primary() {
  World* world = World::CurrentOrNull();
  return world ? PrimaryOf(*world) : nullptr;
}

// One pass keeps the lowest serial of each kind, so the answer does not depend on the order of the
// live list. With an untagged camera of serial 1 and a tagged one of serial 3, the tagged one
// wins.
Camera* Camera::PrimaryOf(const World& world) {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : LiveList<Camera>::All()) {
    if (!Usable(*c, world)) continue;
    if (!any || c->serial_ < any->serial_) any = c;
    if (c->GetSceneObject().HasTag("MainCamera") && (!tagged || c->serial_ < tagged->serial_)) tagged = c;
  }
  return tagged ? tagged : any;
}

float Camera::Aspect() const { return Screen::Aspect(); }

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(VerticalFieldOfView(aspect) * math::kDeg2Rad, aspect, nearClip, farClip);
}

// Half-width is half-height times aspect, so the tangents can be compared directly. With 60
// degrees for both fields and an aspect of 0.5, 0.577 x 0.5 falls short of 0.577, and the angle
// widens to 2 x atan(0.577 / 0.5), about 98 degrees. The cap limits the widening only; fieldOfView
// itself is returned as set.
float Camera::VerticalFieldOfView(float aspect) const {
  if (!(minHorizontalFieldOfView > 0) || !(aspect > 0)) return fieldOfView;
  const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  const float minTanHalfAcross = std::tan(std::min(minHorizontalFieldOfView, kMaxFieldOfView) * 0.5f * math::kDeg2Rad);
  if (tanHalf * aspect >= minTanHalfAcross) return fieldOfView;
  const float widened = 2.0f * std::atan(minTanHalfAcross / aspect) * math::kRad2Deg;
  return std::min(widened, kMaxFieldOfView);
}

Vec3 Camera::WorldToViewport(const Vec3& world) const {
  const Transform& t = GetTransform();
  // The inverse of rotation and position alone, as in ViewMatrix, so a scaled camera object does
  // not distort depth.
  const Vec3 p = glm::inverse(t.Rotation()) * (world - t.Position());
  const float aspect = Aspect();
  float x, y;
  if (orthographic) {
    x = p.x / (orthographicSize * aspect);
    y = p.y / orthographicSize;
  } else {
    const float tanHalf = std::tan(VerticalFieldOfView(aspect) * 0.5f * math::kDeg2Rad);
    const float z = SafeDepth(p.z);
    x = p.x / (z * tanHalf * aspect);
    y = p.y / (z * tanHalf);
  }
  return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, p.z};
}

Vec3 Camera::ViewportToWorld(const Vec3& v) const {
  const float aspect = Aspect();
  const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  Vec3 p;
  if (orthographic) {
    p = {nx * orthographicSize * aspect, ny * orthographicSize, v.z};
  } else {
    const float tanHalf = std::tan(VerticalFieldOfView(aspect) * 0.5f * math::kDeg2Rad);
    p = {nx * v.z * tanHalf * aspect, ny * v.z * tanHalf, v.z};
  }
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * p;
}

Vec3 Camera::ViewportToScreen(const Vec3& v) const {
  return {v.x * float(Screen::Width()), v.y * float(Screen::Height()), v.z};
}

Vec3 Camera::ScreenToViewport(const Vec3& s) const {
  return {s.x / float(Screen::Width()), s.y / float(Screen::Height()), s.z};
}

Vec3 Camera::WorldToScreen(const Vec3& world) const {
  return ViewportToScreen(WorldToViewport(world));
}

Vec3 Camera::ScreenToWorld(const Vec3& screen) const {
  return ViewportToWorld(ScreenToViewport(screen));
}

// In perspective the direction runs from the camera through the near point, which needs nearClip
// above 0: at 0 the two coincide and there is no direction to normalise.
ViewRay Camera::RayThroughViewport(const Vec3& viewport) const {
  const Vec3 nearPoint = ViewportToWorld({viewport.x, viewport.y, nearClip});
  Vec3 direction;
  if (orthographic) direction = GetTransform().Forward();
  else direction = glm::normalize(nearPoint - GetTransform().Position());
  return {nearPoint, direction};
}

ViewRay Camera::RayThroughScreen(const Vec3& screen) const {
  return RayThroughViewport(ScreenToViewport(screen));
}

}  // namespace grel
