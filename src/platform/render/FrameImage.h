#pragma once
// A picture read back from the GL: 8-bit RGB, rows stored from the top down (as in a PNG file).
#include <cstdint>
#include <string>
#include <vector>

namespace grel {

struct FrameImage {
  struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
  };

  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3

  bool Empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y) counted from the bottom-left, like screen points.
  Rgb At(int x, int y) const;
  // Writes a PNG; false, with the reason in the log, when it cannot.
  bool SavePng(const std::string& path) const;
};

}  // namespace grel
