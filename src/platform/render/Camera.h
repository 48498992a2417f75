#pragma once
// A camera: the projection the renderer draws with, and the conversions between world, viewport
// and screen coordinates that game code uses with no window at all.
//
// The view is left-handed: the camera looks along its own +z with +y up and +x to the right.
// Viewport coordinates run from (0, 0) at the bottom-left to (1, 1) at the top-right; screen
// coordinates are pixels of Screen with the origin at the bottom-left. In both, z is the depth in
// world units along the camera's forward axis (negative behind the camera).
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/LiveList.h"
#include "platform/render/ViewRay.h"

namespace grel {

class World;

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees (perspective)
  // On a screen too narrow to see this much across (a phone held upright), the vertical field
  // of view widens until it does, so what lies across the view stays in it on any shape; 0 keeps
  // the vertical one on every screen. Degrees, perspective only.
  float minHorizontalFieldOfView = 0.0f;
  float nearClip = 0.3f;      // world units
  float farClip = 1000.0f;    // world units
  Color backgroundColor{0.53f, 0.71f, 0.80f, 1.0f};
  // How much darker the screen's corners are drawn than its middle, 0 (none) to 1 (black);
  // the interface is drawn over it untouched.
  float vignette = 0.0f;
  // Surfaces fade into the background colour from fogStart to fogEnd world units from the
  // camera; with fogEnd no greater than fogStart there is no fog.
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units (orthographic)

  Camera();
  ~Camera() override;

  // The first enabled camera on an active object tagged "MainCamera" in the current world,
  // else its first enabled camera on an active object; null when there is none.
  static Camera* Primary();
  static Camera* PrimaryOf(const World& world);

  // Width over height of Screen.
  float Aspect() const;
  // The vertical field of view drawn with on a screen of that aspect, degrees.
  float VerticalFieldOfView(float aspect) const;
  static constexpr float kMaxFieldOfView = 150.0f;

  // World to camera space (x right, y up, z forward), ignoring the transform's scale.
  Mat4 ViewMatrix() const;
  // Camera space to GL clip space (depth -1..1), for the aspect given (default: Screen's).
  Mat4 ProjectionMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;

  Vec3 WorldToViewport(const Vec3& world) const;
  Vec3 WorldToScreen(const Vec3& world) const;
  // `viewport.z` / `screen.z` is the depth along the camera's forward, in world units.
  Vec3 ViewportToWorld(const Vec3& viewport) const;
  Vec3 ScreenToWorld(const Vec3& screen) const;
  Vec3 ViewportToScreen(const Vec3& viewport) const;
  Vec3 ScreenToViewport(const Vec3& screen) const;
  // From the near plane through a pixel (z ignored), pointing away from the camera.
  ViewRay RayThroughScreen(const Vec3& screen) const;
  ViewRay RayThroughViewport(const Vec3& viewport) const;

 private:
  friend class LiveList<Camera>;
  int liveIndex_ = -1;
  std::uint64_t serial_;  // creation order, for "the first camera"
};

}  // namespace grel
