#pragma once
// A text label drawn inside its element's rect, aligned on both axes; several lines are made
// with "\n". Sizes are in reference units, so a label grows and shrinks with its canvas. A text
// too long for its rect is drawn smaller, down to minFontSize, and past that wrapped at its
// spaces (FontLibrary::Fit), so it never leaves its box on any screen.
// An outline or a drop shadow keeps it legible over the busy board. Its alpha (the colour's,
// applied to the outline or shadow too) can be tweened.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/tween/IAlphaTarget.h"

namespace grel {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };
enum class TextEffect { None, Outline, Shadow };

class UiText : public Behaviour, public IAlphaTarget {
 public:
  std::string text;
  float fontSize = 48.0f;  // em size in reference units (lines are about 1.17 em apart)
  // The smallest em size a long text shrinks to before it wraps, reference units (36 is 12 dp
  // on a canvas whose reference short side is 1080); a label set smaller is never shrunk.
  float minFontSize = 36.0f;
  Color color{1, 1, 1, 1};
  TextAlign alignment = TextAlign::Center;
  TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
  bool bold = false;
  TextEffect effect = TextEffect::None;
  Color effectColor{0, 0, 0, 0.8f};
  float effectSize = 3.0f;  // outline width, or the shadow's offset down and right; reference units

  void SetText(std::string value) { text = std::move(value); }
  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
};

}  // namespace grel
