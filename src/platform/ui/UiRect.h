#pragma once
// Where an interface element sits inside its parent's rect (the canvas, or the nearest
// ancestor laid out by a UiRect). Everything is in reference units of the canvas:
//   - anchorMin and anchorMax (0..1 of the parent rect) give the anchor rect; on an axis where
//     they are equal the element has `size` there, where they differ it spans the anchors plus
//     `size` (0 fits them exactly, negative values inset);
//   - the element's pivot (0..1 of its own rect) sits at the matching point of the anchor rect
//     moved by the object's local position (x, y), so menus slide by tweening local x or y;
//   - the object's local scale (x, y) scales the element and everything below it about its pivot.
//   - an element that bleeds takes the whole screen as its parent rect instead (a backdrop or a
//     fade reaching under the notch); every other element stays inside the safe area.
//   - on a screen held upright (taller than wide) a UiUprightRect beside it gives the anchors,
//     pivot and size instead, and an offset added to the local position: a row of cards in
//     landscape can stand as a grid in portrait.
// Rotation is ignored. Objects under a canvas without a UiRect take their parent's rect.
// Layout needs no window: ScreenRect works headless from Screen's size.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/ISlideTarget.h"
#include "platform/ui/UiPlacement.h"

namespace grel {

class Canvas;
class SceneObject;

// Where an element sits instead when the screen is held upright; only with a UiRect.
class UiUprightRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100.0f, 100.0f};
  Vec2 offset{0.0f, 0.0f};  // reference units, added to the object's local x and y
};

class UiRect : public Component, public ISlideTarget {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100.0f, 100.0f};
  bool bleed = false;
  // When set, the element (and all below it) is scaled down about its pivot, never up, until it
  // fits its parent's rect less fitMargin on each side (reference units): a grid of cards that
  // must share a short screen with a title and a button.
  bool shrinkToFit = false;
  Vec2 fitMargin{0.0f, 0.0f};

  // On the screen in pixels, origin bottom-left; empty when the element is under no canvas.
  PixelRect ScreenRect() const;
  PixelRect ScreenRectFor(Vec2 screenSize) const;
  bool ContainsScreenPoint(Vec2 pixel) const { return ScreenRect().Contains(pixel); }
  // Moves the element (its local x and y) so its pivot lies on the screen pixel.
  void SetScreenPosition(Vec2 pixel);

  // The canvas the element belongs to, or null.
  Canvas* GetCanvas() const;

  // This element's placement inside its parent's.
  UiPlacement PlaceIn(const UiPlacement& parent) const;

  // The anchors, pivot and size in force on a screen of that shape, and the offset to the
  // local position (0 but upright with a UiUprightRect).
  struct Shape {
    Vec2 anchorMin, anchorMax, pivot, size, offset;
  };
  Shape ShapeFor(const PixelRect& screen) const;

  // ---- layout of any object under a canvas ----
  // The placement of a child object inside its parent's (its UiRect's, or the parent's own).
  static UiPlacement PlaceChild(const SceneObject& child, const UiPlacement& parent);
  // The placement of the object on a screen of that size; false when it is under no canvas.
  static bool Locate(const SceneObject& object, Vec2 screenSize, UiPlacement& out);
};

}  // namespace grel
