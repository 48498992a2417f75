/*
 * Computes the easing curves and translates between curve values and their names. Evaluate picks a
 * curve by its Ease value and passes on only the parameters that curve uses. Inputs are clamped
 * first, and the exponential and elastic curves return their end points directly where the formula
 * would only come close. The functions keep no state; Name and ParseEase share one table, so what
 * one writes the other reads.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grel {
namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kInOutBackWidening = 1.525f;

float ClampToUnit(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Settles the elastic parameters: amplitude at least 1, a usable period, and the phase
// shift that makes the swing start from the curve's end value.
float ElasticShift(float& a, float& p) {
  // An amplitude of at least 1 keeps 1 / a within the domain of asin. Both arguments are
  // references, so the caller goes on with the corrected values. With a = 1 and p = 0.3 the shift
  // is a quarter period, 0.075.
  if (a < 1.0f) a = 1.0f;
  if (!(p > 0.0f)) p = Easing::kPeriod;
  return p / kTwoPi * std::asin(1.0f / a);
}

struct Named {
  Ease ease;
  std::string_view name;
};

// A new curve needs a row here as well as a case in Evaluate; without the row, Name would report
// it as "Linear".
constexpr Named kNames[] = {
    {Ease::Linear, "Linear"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
};
}  // namespace

float Easing::Linear(float t) { return ClampToUnit(t); }

float Easing::BackIn(float t, float s) {
  t = ClampToUnit(t);
  // With the default s the lowest point is about -0.1, near t = 0.42.
  return t * t * ((s + 1.0f) * t - s);
}

// BackIn turned half round, 1 - BackIn(1 - t), so it peaks at about 1.1 near t = 0.58.
float Easing::BackOut(float t, float s) {
  t = ClampToUnit(t) - 1.0f;
  return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

float Easing::BackInOut(float t, float s) {
  s *= kInOutBackWidening;
  // Doubling gives each half its own unit range; both formulas give 0.5 where they meet.
  t = ClampToUnit(t) * 2.0f;
  if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
  t -= 2.0f;
  return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

float Easing::ElasticIn(float t, float a, float p) {
  t = ClampToUnit(t);
  // At t = 0 the decay factor is still 2^-10, not 0, so the end points are returned as they are.
  if (t == 0.0f || t == 1.0f) return t;
  const float s = ElasticShift(a, p);
  t -= 1.0f;
  return -(a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
}

float Easing::ElasticOut(float t, float a, float p) {
  t = ClampToUnit(t);
  if (t == 0.0f || t == 1.0f) return t;
  const float s = ElasticShift(a, p);
  return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float Easing::ElasticInOut(float t, float a, float p) {
  t = ClampToUnit(t);
  if (t == 0.0f || t == 1.0f) return t;
  const float s = ElasticShift(a, p);
  // Time now runs from -1 to 1 with the swing strongest at 0, where both branches give 0.5.
  t = t * 2.0f - 1.0f;
  if (t < 0.0f) return -0.5f * (a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
  return 0.5f * a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float Easing::ExpoIn(float t) {
  t = ClampToUnit(t);
  // The power alone would start at 2^-10, about 0.001; halfway it gives 2^-5, about 0.031.
  return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
}

float Easing::ExpoOut(float t) {
  t = ClampToUnit(t);
  return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}

float Easing::ExpoInOut(float t) {
  t = ClampToUnit(t);
  if (t == 0.0f || t == 1.0f) return t;
  t *= 2.0f;
  if (t < 1.0f) return 0.5f * std::exp2(10.0f * (t - 1.0f));
  return 0.5f * (2.0f - std::exp2(-10.0f * (t - 1.0f)));
}

float Easing::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  switch (ease) {
    case Ease::Linear: return Linear(t);
    case Ease::InBack: return BackIn(t, overshootOrAmplitude);
    case Ease::OutBack: return BackOut(t, overshootOrAmplitude);
    case Ease::InOutBack: return BackInOut(t, overshootOrAmplitude);
    case Ease::InElastic: return ElasticIn(t, overshootOrAmplitude, period);
    case Ease::OutElastic: return ElasticOut(t, overshootOrAmplitude, period);
    case Ease::InOutElastic: return ElasticInOut(t, overshootOrAmplitude, period);
    case Ease::InExpo: return ExpoIn(t);
    case Ease::OutExpo: return ExpoOut(t);
    case Ease::InOutExpo: return ExpoInOut(t);
  }
  // Reached only by a value that is not one of the enumerators.
  return Linear(t);
}

std::string_view Easing::Name(Ease ease) {
  for (const Named& n : kNames)
    if (n.ease == ease) return n.name;
  return "Linear";
}

bool ParseEase(std::string_view name, Ease& out) {
  for (const Named& n : kNames)
    if (n.name == name) {
      out = n.ease;
      return true;
    }
  return false;
}

}  // namespace grel
