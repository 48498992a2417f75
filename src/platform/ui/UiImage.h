#pragma once
// A filled shape over an element's rect: a plain or rounded rectangle, a circle (an ellipse in
// a non-square rect), a heart or an arrow (pointing right, along the rect's x), in one colour
// with alpha, turned by `angle` about the rect's centre. Disabling the component hides the
// shape but not the element's children. Its alpha can be tweened.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/tween/IAlphaTarget.h"

namespace grel {

enum class UiShape { Rect, RoundedRect, Circle, Heart, Arrow };

class UiImage : public Behaviour, public IAlphaTarget {
 public:
  Color color{1, 1, 1, 1};
  UiShape shape = UiShape::Rect;
  float cornerRadius = 24.0f;  // reference units, RoundedRect only
  float angle = 0.0f;          // degrees, counter-clockwise on the screen
  // Touches that begin on the shape go to the interface and not the game, as on a button
  // (a menu panel over the board); plain images let them through.
  bool blocksTouches = false;

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
  void SetColor(const Color& c) { color = c; }
};

}  // namespace grel
