#pragma once
#include "platform/core/Math.h"
#include "platform/ui/PixelRect.h"

namespace grel {

// Where an element lies and how many pixels one reference unit spans there (per axis: the
// canvas scale times the local scales of the element and its ancestors).
struct UiPlacement {
  PixelRect rect;
  Vec2 unitScale{1.0f, 1.0f};
};

}  // namespace grel
