#pragma once
// The OpenGL entry points: OpenGL 3.3 core through the epoxy loader on the desktop, OpenGL ES 3.0
// (WebGL 2) in a browser. The code uses only what both have; the shaders differ in their first
// line alone (ShaderProgram.cpp).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Named by desktop-only branches; never passed to WebGL.
#define GL_BACK_LEFT 0x0402
#else
#include <epoxy/gl.h>
#endif

namespace grel {
// Desktop OpenGL rather than OpenGL ES.
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}
}  // namespace grel
