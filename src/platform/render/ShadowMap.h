#pragma once
// The depth pictures of the scene seen from the sun, and the fitting of the sun's view around
// the part of the camera's view where shadows are drawn.
//
// Two maps: the still map holds what has not moved for a while and is drawn again only when that
// set or the sun's view changes; the live map is the still map copied (a fast block copy) with
// the moving casters drawn on top. A board where only a few things move then costs a copy and
// a few draws per frame instead of every caster.
#include "platform/render/Gl.h"

#include "platform/core/Math.h"

namespace grel {

class Camera;

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // (Re)creates both maps at `size` x `size` texels; false if the GL refuses the framebuffers.
  bool Resize(int size);
  int Size() const { return size_; }
  GLuint StillTexture() const { return still_.texture; }
  GLuint LiveTexture() const { return live_.texture; }
  // Binds the still map for drawing and clears it.
  void BeginStill() const;
  // Binds the live map for drawing, starting from a copy of the still map or from clear.
  void BeginLive(bool fromStill) const;

  // The light's view-projection, fitted to a sphere around the camera's view from its near
  // plane to `distance` world units. The sphere's centre moves in steps of an eighth of its
  // radius (grown by 15% to keep the view covered), so a moving camera changes the fit only now
  // and then, and shadows do not crawl.
  Mat4 Fit(const Camera& camera, const Quat& lightRotation, float distance) const;

 private:
  struct Target {
    GLuint framebuffer = 0, texture = 0;
  };
  static bool Make(Target& target, int size);
  static void Release(Target& target);

  Target still_, live_;
  int size_ = 0;
};

}  // namespace grel
