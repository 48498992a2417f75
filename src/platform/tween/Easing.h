#pragma once
// Easing curves: each maps t in [0, 1] (values outside are clamped) to an eased value that
// is exactly 0 at t = 0 and exactly 1 at t = 1. Back curves overshoot by `s`; elastic curves
// swing with amplitude `a` (below 1 counts as 1) and period `p` in units of t (a period that
// is not positive falls back to kPeriod).
#include <string_view>

namespace grel {

enum class Ease {
  Linear,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InExpo, OutExpo, InOutExpo,
};

class Easing {
 public:
  static constexpr float kOvershoot = 1.70158f;
  static constexpr float kAmplitude = 1.0f;
  static constexpr float kPeriod = 0.3f;

  static float Linear(float t);

  // t²((s+1)t − s): dips below 0 before rising.
  static float BackIn(float t, float s = kOvershoot);
  static float BackOut(float t, float s = kOvershoot);
  // Both halves use s × 1.525, the usual widening that keeps the overshoot similar in size.
  static float BackInOut(float t, float s = kOvershoot);

  static float ElasticIn(float t, float a = kAmplitude, float p = kPeriod);
  static float ElasticOut(float t, float a = kAmplitude, float p = kPeriod);
  static float ElasticInOut(float t, float a = kAmplitude, float p = kPeriod);

  static float ExpoIn(float t);
  static float ExpoOut(float t);
  static float ExpoInOut(float t);

  // The curve `ease`; overshootOrAmplitude is s for back curves and a for elastic ones,
  // period is p for elastic ones; curves ignore what they do not use.
  static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
  // The curve's name as written in scene files ("OutBack", "InOutElastic", "Linear").
  static std::string_view Name(Ease ease);
};

// Reads a curve name (exact, as Easing::Name writes it); false and `out` untouched otherwise.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace grel
