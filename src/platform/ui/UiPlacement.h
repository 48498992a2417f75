#pragma once
#include "platform/core/Math.h"
#include "platform/ui/PixelRect.h"

namespace grel {

// Where an element lies and how many pixels one reference unit spans there (per axis: the
// canvas scale times the local scales of the element and its ancestors), and the whole screen,
// which elements that bleed past the safe area (backdrops, fades) are laid out in instead.
struct UiPlacement {
  PixelRect rect;
  Vec2 unitScale{1.0f, 1.0f};
  PixelRect screen;
  float canvasScale = 1.0f;  // the canvas's own pixels per unit, before any local scale
};

}  // namespace grel
