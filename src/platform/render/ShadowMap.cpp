/*
 * Makes the two depth textures, binds them for drawing casters, and computes the light's view to
 * draw them through. Resize must succeed before the Begin calls, which leave a framebuffer and
 * viewport set for the caller's draws. Cover takes the matrix that Fit returns and gives rects
 * that BeginLivePatched can restore. Both maps share one size and format, which the depth copies
 * between them need.
 */
#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace grel {
namespace {
// Casters this far behind the fitted sphere (towards the sun) still throw shadows into it.
constexpr float kCasterReach = 40.0f;
// The map is two radii wide, so 16 steps: at 2048 texels a step is 128 texels. Snapping can move
// the centre by 0.87 x 1.15 / 8 = 0.125 of the radius before its growth, within the 15% added; 6
// steps would give 0.17 and could cut the view's edge.
constexpr float kStepsPerRadius = 8.0f;
}  // namespace

void TexelRect::Grow(const TexelRect& o) {
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

ShadowMap::~ShadowMap() {
  Release(still_);
  Release(live_);
}

void ShadowMap::Release(Target& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.texture) glDeleteTextures(1, &t.texture);
  t = {};
}

bool ShadowMap::Make(Target& t, int size) {
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Lookups return the result of comparing a depth with the stored one, 1 where it is not farther,
  // as a sampler2DShadow needs.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

bool ShadowMap::Resize(int size) {
  if (size == size_ && still_.texture) return true;
  Release(still_);
  Release(live_);
  // Stays 0 unless both maps are made, so a call after a failure tries again.
  size_ = 0;
  if (!Make(still_, size) || !Make(live_, size)) {
    Log::Warning("Shadow map framebuffer is incomplete; drawing without shadows");
    Release(still_);
    Release(live_);
    return false;
  }
  size_ = size;
  return true;
}

void ShadowMap::BeginStill() const {
  glBindFramebuffer(GL_FRAMEBUFFER, still_.framebuffer);
  glViewport(0, 0, size_, size_);
  // glClear obeys the depth mask: with it off, the old depths would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BeginLive(bool fromStill) const {
  if (fromStill) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, live_.framebuffer);
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, live_.framebuffer);
  glViewport(0, 0, size_, size_);
  if (!fromStill) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

// Right only while the live map equals the still map outside `rects`; once the still map is
// redrawn, start again with BeginLive.
void ShadowMap::BeginLivePatched(const std::vector<TexelRect>& rects) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, live_.framebuffer);
  for (const TexelRect& r : rects)
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, live_.framebuffer);
  glViewport(0, 0, size_, size_);
}

TexelRect ShadowMap::Cover(const Mat4& lightViewProjection, const Vec3& center, float radius) const {
  const Vec4 clip = lightViewProjection * Vec4(center, 1.0f);
  // An orthographic view scales x and y alike: the length of its first row is texels per unit.
  const float perUnit =
      glm::length(Vec3(lightViewProjection[0][0], lightViewProjection[1][0], lightViewProjection[2][0])) * 0.5f *
      float(size_);
  // With 2048 texels over 64 units there are 32 texels per unit, so a sphere of radius 0.5 reaches
  // 17 texels; centred on the map it covers x from 1007 to 1041.
  const float reach = radius * perUnit + 1.0f;
  const float cx = (clip.x / clip.w * 0.5f + 0.5f) * float(size_);
  const float cy = (clip.y / clip.w * 0.5f + 0.5f) * float(size_);
  TexelRect r;
  // A NaN or infinity has no valid int value, so the whole map counts as covered.
  if (!(std::isfinite(cx) && std::isfinite(cy) && std::isfinite(reach))) return {0, 0, size_, size_};
  // Clamping both ends makes a sphere off the map empty: with cx = -100 and a reach of 17, x0 and
  // x1 are both 0.
  r.x0 = int(std::clamp(std::floor(cx - reach), 0.0f, float(size_)));
  r.y0 = int(std::clamp(std::floor(cy - reach), 0.0f, float(size_)));
  r.x1 = int(std::clamp(std::ceil(cx + reach), 0.0f, float(size_)));
  r.y1 = int(std::clamp(std::ceil(cy + reach), 0.0f, float(size_)));
  return r;
}

Mat4 ShadowMap::Fit(const Camera& camera, const Quat& lightRotation, float distance) const {
  const float nearDepth = camera.nearClip;
  const float farDepth = std::max(std::min(distance, camera.farClip), nearDepth + 0.01f);
  Vec3 corners[8];
  int k = 0;
  for (float depth : {nearDepth, farDepth})
    for (float x : {0.0f, 1.0f})
      for (float y : {0.0f, 1.0f}) corners[k++] = camera.ViewportToWorld({x, y, depth});
  Vec3 center(0);
  for (const Vec3& c : corners) center += c / 8.0f;
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - center));
  // Rounded up to a quarter unit, 10.1 to 10.25, so that small rounding differences as the camera
  // turns seldom change the fit.
  radius = std::max(std::ceil(radius * 4.0f) / 4.0f, 0.25f);

  // Snap the centre, in the light's frame, to whole steps (whole numbers of texels for sizes
  // that are multiples of 16). The view may then sit up to 0.87 step off the centre: the
  // radius grows to keep it covered.
  radius *= 1.15f;
  const float step = radius / kStepsPerRadius;
  const Quat toLight = glm::inverse(lightRotation);
  Vec3 local = toLight * center;
  local = glm::floor(local / step + 0.5f) * step;
  center = lightRotation * local;

  const Vec3 forward = lightRotation * Vec3(0, 0, 1);
  // The eye backs off by the radius plus the reach, and the far plane lies at the sphere's far
  // side: for radius 23, the eye is 63 behind the centre and the depth range is 86.
  const Vec3 eye = center - forward * (radius + kCasterReach);
  const Mat4 lightToWorld = glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(lightRotation);
  const Mat4 view = glm::inverse(lightToWorld);
  const Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kCasterReach);
  return projection * view;
}

}  // namespace grel
