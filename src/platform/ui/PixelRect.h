#pragma once
// An axis-aligned rectangle on the screen in pixels, origin bottom-left (as touches and
// Camera::WorldToScreen count them).
#include "platform/core/Math.h"

namespace grel {

struct PixelRect {
  Vec2 min{0.0f, 0.0f};
  Vec2 size{0.0f, 0.0f};

  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  float Width() const { return size.x; }
  float Height() const { return size.y; }
  // Left and bottom edges inside, right and top edges outside, so neighbours never share a pixel.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
};

}  // namespace grel
