/*
 * Gives the renderer a multisampled framebuffer to draw into and copies the result to the back
 * buffer. A frame calls Prepare, Bind, draws, then calls Resolve, all with the GL context current.
 * When only one sample is wanted or possible, no objects are made: Bind selects the default
 * framebuffer and Resolve has nothing to copy. samples_ above 1 is what tells the two modes apart.
 */
#include "platform/render/FrameTarget.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace grel {

FrameTarget::~FrameTarget() { Release(); }

// Zeroing the names makes a second call harmless, as when the destructor follows a failed Prepare.
void FrameTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (resolveFramebuffer_) glDeleteFramebuffers(1, &resolveFramebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  framebuffer_ = color_ = depth_ = resolveFramebuffer_ = resolveColor_ = 0;
}

// Finds the format a multisampled buffer needs for a direct resolve, which GLES allows only
// between matching formats. GL_NONE means no match is known, and Prepare then adds an intermediate
// buffer. Leaves framebuffer 0 bound.
GLenum FrameTarget::BackBufferFormat() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Desktop GL names the default colour buffer GL_BACK_LEFT, GLES names it GL_BACK.
  const GLenum buffer = GlIsDesktop() ? GL_BACK_LEFT : GL_BACK;
  GLint r = 0, g = 0, b = 0, a = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, buffer, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &r);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, buffer, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &g);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, buffer, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &b);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, buffer, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &a);
  // Empties the GL error queue, so a refused query is not blamed on later code. Sizes that were
  // not filled in stay 0 and lead to GL_NONE.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (r == 8 && g == 8 && b == 8) return a == 8 ? GL_RGBA8 : a == 0 ? GL_RGB8 : GL_NONE;
  if (r == 5 && g == 6 && b == 5 && a == 0) return GL_RGB565;
  return GL_NONE;
}

void FrameTarget::Prepare(int width, int height, int samples) {
  // Compares the count asked for, not the one obtained. If 8 were asked for and 4 granted,
  // comparing with samples_ would rebuild the buffers on each call; a refused framebuffer is
  // likewise not retried until the size or the request changes.
  if (width == width_ && height == height_ && samples == requested_) return;
  Release();
  width_ = width;
  height_ = height;
  requested_ = samples;
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::clamp(samples, 1, std::max(1, int(maxSamples)));
  if (samples_ <= 1) return;

  const GLenum backFormat = BackBufferFormat();
  const GLenum format = backFormat == GL_NONE ? GL_RGBA8 : backFormat;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // With no matching format, the samples are first resolved into this single-sample RGBA8 buffer,
  // and a second, ordinary blit converts to the back buffer's format.
  if (complete && backFormat == GL_NONE) {
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Warning("Multisampled framebuffer refused; drawing without multisampling");
    // Width, height and the request are kept, so Bind still sets the right viewport while drawing
    // straight to the back buffer.
    Release();
    samples_ = 1;
  }
}

void FrameTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? framebuffer_ : 0);
  glViewport(0, 0, width_, height_);
}

void FrameTarget::Resolve() const {
  if (samples_ > 1) {
    GLuint from = framebuffer_;
    if (resolveFramebuffer_) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
      // A multisample resolve needs source and target rectangles of the same size, hence the
      // identical corners. Only colour is copied; depth is not carried over.
      glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      from = resolveFramebuffer_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Whatever is drawn after this goes straight to the back buffer, without multisampling from this
  // target.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
}

}  // namespace grel
