#pragma once
// A floating score ("+20"): from where it starts it rises by `rise` reference units while it
// fades out (every alpha target in its subtree), then destroys itself, or with `loop` waits
// `pause` seconds and floats again from the start.
#include "platform/core/Behaviour.h"
#include "platform/tween/Easing.h"

namespace grel {

class UiFloatAway : public Behaviour {
 public:
  float rise = 150.0f;
  float seconds = 1.2f;
  bool loop = false;
  float pause = 0.6f;
  Ease ease = Ease::OutExpo;  // of the rise: a score over its payer wants a start that lingers

  void OnStart() override;
  // Floats once more from the starting height, fully opaque.
  void Float();

 private:
  void Landed();
  float startY_ = 0.0f;
};

}  // namespace grel
