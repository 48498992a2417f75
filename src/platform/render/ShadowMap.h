#pragma once
// The depth pictures of the scene seen from the sun, and the fitting of the sun's view around
// the part of the camera's view where shadows are drawn.
//
// Two maps: the still map holds what has not moved for a while and is drawn again only when that
// set or the sun's view changes; the live map is the still map with the moving casters drawn on
// top. The live map is kept from frame to frame: only the texels the moving casters covered last
// time are copied back from the still map before they are drawn again, so a board where a few
// small things move costs a few small copies and draws per frame instead of every caster or a
// copy of the whole map.
#include "platform/render/Gl.h"

#include <vector>

#include "platform/core/Math.h"

namespace grel {

class Camera;

// Texels [x0, x1) x [y0, y1) of a shadow map.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Touches(const TexelRect& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  void Grow(const TexelRect& o);
};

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
  // Binds the live map for drawing after copying the still map's texels in `rects` into it.
  void BeginLivePatched(const std::vector<TexelRect>& rects) const;
  // The texels that a sphere at `center` of `radius` world units covers in the map seen through
  // `lightViewProjection` (an orthographic view), with a texel of margin; empty off the map.
  TexelRect Cover(const Mat4& lightViewProjection, const Vec3& center, float radius) const;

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
