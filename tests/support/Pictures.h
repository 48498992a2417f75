#pragma once
// What the picture tests share: colours as whole bytes, and an offscreen GL display with a
// renderer on it.
#include <cstdlib>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Display.h"
#include "platform/render/FrameImage.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace grel::test {

struct Rgb {
  int r, g, b;
};
inline Rgb ToInts(FrameImage::Rgb p) { return {p.r, p.g, p.b}; }
inline int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
inline Rgb Bytes(const Color& c) {
  return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}
inline int Brightness(Rgb c) { return c.r + c.g + c.b; }
inline std::string Show(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Both stay null when no GL context can be made here (the tests then skip).
inline void OpenOffscreen(int width, int height, Display*& display, Renderer*& renderer) {
  DisplayOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  options.vsync = false;
  display = Display::Open(options).release();
  if (display) renderer = Renderer::Create().release();
}

inline void CloseOffscreen(Display*& display, Renderer*& renderer) {
  delete renderer;
  renderer = nullptr;
  delete display;
  display = nullptr;
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace grel::test
