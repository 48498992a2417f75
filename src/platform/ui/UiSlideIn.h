#pragma once
// Slides its element in when it starts: its local x (or y) is put at `from` and tweened to `to`
// in reference units, by default with a back curve that overshoots and settles. SlideOut sends
// it back the same way and then switches it off. Menus and panels of the showroom and of game scenes use it.
#include "platform/core/Behaviour.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace grel {

enum class UiAxis { X, Y };

class UiSlideIn : public Behaviour {
 public:
  UiAxis axis = UiAxis::X;
  float from = -1400.0f;
  float to = 0.0f;
  float seconds = 0.5f;
  float delay = 0.0f;  // seconds before it moves
  Ease ease = Ease::OutBack;
  float overshoot = 2.0f;  // of back curves; the amplitude of elastic ones

  void OnStart() override;
  void SlideIn();
  void SlideOut();

 private:
  TweenHandle MoveTo(float target, float wait);
};

}  // namespace grel
