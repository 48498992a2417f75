/*
 * Looks up single pixels of a tightly packed RGB picture and writes the whole of it as a PNG.
 */
#include "platform/render/FrameImage.h"

#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace grel {

// In a picture 4 wide and 3 high, (1, 0) lies in stored row 2, so i = (2 * 4 + 1) * 3 = 27. Points
// outside the picture read as black.
FrameImage::Rgb FrameImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const std::size_t i = (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool FrameImage::SavePng(const std::string& path) const {
  if (Empty()) {
    Log::Error("Screenshot: there is no picture to save");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
    Log::Error("Screenshot: cannot write " + path);
    return false;
  }
  Log::Info("Screenshot saved to " + path);
  return true;
}

}  // namespace grel
