#pragma once
// The multisampled picture the scene is drawn into, resolved onto the window's back buffer at
// the end of the scene. With one sample the scene is drawn straight onto the back buffer.
// GLES resolves only between equal formats, so the picture takes the back buffer's format; where
// that cannot be matched it is resolved through a single-sampled picture first.
#include "platform/render/Gl.h"

namespace grel {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Matches the size and sample count (capped at what the GL allows); a refused multisample
  // framebuffer falls back to one sample with a warning.
  void Prepare(int width, int height, int samples);
  int Samples() const { return samples_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Bind() const;     // for drawing the scene
  void Resolve() const;  // onto the back buffer, which is left bound

 private:
  void Release();
  static GLenum BackBufferFormat();
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  GLuint resolveFramebuffer_ = 0, resolveColor_ = 0;  // only when the formats cannot match
  int width_ = 0, height_ = 0, samples_ = 1, requested_ = 0;
};

}  // namespace grel
