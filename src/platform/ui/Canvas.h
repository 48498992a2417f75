#pragma once
// The root of an interface: it covers the screen's safe area (Screen::SafeInsets) and lays its
// descendants out in reference units, so a layout made for one screen (default 1080 x 1920,
// portrait) fits any window in either orientation. Elements marked to bleed are laid out in the
// whole screen instead. Elements are the scene objects below it with a UiRect; they are
// drawn in hierarchy order (a later sibling over an earlier one, children over their parent),
// and canvases by sortOrder (higher on top; equal orders in creation order).
//
// The canvas's own transform is ignored: it always spans the screen.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/LiveList.h"
#include "platform/ui/UiPlacement.h"

namespace grel {

class World;

enum class CanvasScaleMode {
  Fit,    // the whole reference rect stays visible: the smaller of the two screen ratios
  Match,  // blends the width ratio (matchWidthOrHeight 0) into the height ratio (1)
  // The screen's short side over the reference's short side: a unit is the same share of the
  // short side held upright or sideways, so touch targets keep their size in dp (short side /
  // 360) on every shape, and the long side simply holds more.
  ShortSide,
};

class Canvas : public Behaviour {
 public:
  float referenceWidth = 1080.0f;   // reference units
  float referenceHeight = 1920.0f;
  CanvasScaleMode scaleMode = CanvasScaleMode::Fit;
  float matchWidthOrHeight = 0.0f;  // 0..1, used by Match
  int sortOrder = 0;

  Canvas();
  ~Canvas() override;

  // Pixels per reference unit on a screen of that size in pixels (default: Screen's).
  float ScaleFor(Vec2 screenSize) const;
  float Scale() const;
  // The canvas rect (the safe area of a screen that size) and its scale.
  UiPlacement PlacementFor(Vec2 screenSize) const;
  // The safe area in reference units.
  Vec2 Size() const;

  // The local position a direct child anchored at `anchor` (0..1 of the safe area) needs for its
  // pivot to sit on that screen pixel (origin bottom-left); the default suits centred anchors.
  Vec2 ScreenToCanvasPoint(Vec2 pixel, Vec2 anchor = Vec2(0.5f)) const;
  // The same for the screen point where the main camera sees a world position (floating
  // texts over the board). Without a camera: the anchor itself (0, 0).
  Vec2 CanvasPointFromWorld(const Vec3& worldPosition, Vec2 anchor = Vec2(0.5f)) const;

  // The active, enabled canvases of the world, bottom first.
  static std::vector<Canvas*> InDrawOrder(const World& world);

 private:
  friend class LiveList<Canvas>;
  int liveIndex_ = -1;
  std::uint64_t serial_;
};

// The size of the screen the interface is laid out on: Screen's, in pixels.
Vec2 UiScreenSize();
// The safe area of a screen that size with Screen's insets; never smaller than a pixel a side.
PixelRect UiSafeArea(Vec2 screenSize);

}  // namespace grel
