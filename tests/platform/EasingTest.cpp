/*
 * Checks the easing curves, both through the common Evaluate entry and through the functions for
 * single curves. The end values, range and finiteness are sampled directly. Dips, peaks and
 * crossings are found numerically, by a fine grid search or by bisection, and compared with closed
 * formulas, so the expected values don't come from the code under test. The last tests cover
 * turning names into curves and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/tween/Easing.h"

namespace grel {
namespace {

// The tests of end values and of names loop over this list, so a curve that is not added here goes
// unchecked by them.
const Ease kAll[] = {Ease::Linear,     Ease::InBack,    Ease::OutBack,      Ease::InOutBack,
                     Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic, Ease::InExpo,
                     Ease::OutExpo,    Ease::InOutExpo};

// The first number is the overshoot for Back curves and the amplitude for Elastic ones; the period
// matters to Elastic.
struct Params {
  float overshootOrAmplitude, period;
};
// Besides ordinary values this holds an amplitude below 1 and a period of 0, which would put a
// zero divisor into the sine if used as it stands.
const Params kParams[] = {{1.70158f, 0.3f}, {1.0f, 0.3f}, {2.5f, 0.45f}, {0.5f, 0.2f}, {3.0f, 0.0f}};

TEST(EasingTest, EveryCurveRunsFromZeroToOneWhateverItsParameters) {
  for (Ease ease : kAll)
    for (const Params p : kParams) {
      SCOPED_TRACE(std::string(Easing::Name(ease)) + " " + std::to_string(p.overshootOrAmplitude) + " " +
                   std::to_string(p.period));
      EXPECT_NEAR(Easing::Evaluate(ease, 0.0f, p.overshootOrAmplitude, p.period), 0.0f, 1e-6f);
      EXPECT_NEAR(Easing::Evaluate(ease, 1.0f, p.overshootOrAmplitude, p.period), 1.0f, 1e-6f);
      // Outside [0, 1] the ends hold.
      EXPECT_NEAR(Easing::Evaluate(ease, -0.5f, p.overshootOrAmplitude, p.period), 0.0f, 1e-6f);
      EXPECT_NEAR(Easing::Evaluate(ease, 1.5f, p.overshootOrAmplitude, p.period), 1.0f, 1e-6f);
      // Repeated adding of 0.01 gathers rounding error, which does no harm because only finiteness
      // is asked for here.
      for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        EXPECT_TRUE(std::isfinite(Easing::Evaluate(ease, t, p.overshootOrAmplitude, p.period))) << t;
    }
}

TEST(EasingTest, ExponentialAndElasticEndsAreExact) {
  for (Ease ease : {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, Ease::InElastic, Ease::OutElastic,
                    Ease::InOutElastic}) {
    // Exact equality is meant: the bare power 2^(10(t - 1)) would give 1/1024 at t = 0 instead of
    // 0, so the ends need handling of their own.
    EXPECT_EQ(Easing::Evaluate(ease, 0.0f, 1.0f, 0.3f), 0.0f) << Easing::Name(ease);
    EXPECT_EQ(Easing::Evaluate(ease, 1.0f, 1.0f, 0.3f), 1.0f) << Easing::Name(ease);
  }
}

TEST(EasingTest, ExponentialCurvesAtKnownPoints) {
  EXPECT_FLOAT_EQ(Easing::ExpoOut(0.5f), 1.0f - 1.0f / 32.0f);
  EXPECT_FLOAT_EQ(Easing::ExpoIn(0.5f), 1.0f / 32.0f);
  // The first half is ExpoIn at double speed and half height: ExpoIn(0.5) = 1/32, halved to 1/64.
  EXPECT_FLOAT_EQ(Easing::ExpoInOut(0.25f), 0.5f / 32.0f);
  EXPECT_FLOAT_EQ(Easing::ExpoInOut(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Easing::ExpoInOut(0.75f), 1.0f - 0.5f / 32.0f);
}

TEST(EasingTest, OnlyBackAndElasticCurvesLeaveTheUnitRange) {
  struct Case {
    Ease ease;
    bool overshoots;
  };
  const Case cases[] = {{Ease::Linear, false},   {Ease::InExpo, false},     {Ease::OutExpo, false},
                        {Ease::InOutExpo, false}, {Ease::InBack, true},      {Ease::OutBack, true},
                        {Ease::InOutBack, true},  {Ease::InElastic, true},   {Ease::OutElastic, true},
                        {Ease::InOutElastic, true}};
  for (const Case& c : cases) {
    // Starting from 0 and 1 makes low and high move only when the curve leaves the unit range.
    float low = 0.0f, high = 1.0f, previous = 0.0f;
    bool monotonic = true;
    for (int i = 0; i <= 1000; ++i) {
      const float v = Easing::Evaluate(c.ease, float(i) / 1000.0f, Easing::kOvershoot, Easing::kPeriod);
      low = std::min(low, v);
      high = std::max(high, v);
      monotonic = monotonic && v >= previous;
      previous = v;
    }
    // The margin of 0.001 keeps rounding from counting as an overshoot. Leaving at either end is
    // enough, as InBack dips below 0 and OutBack rises above 1.
    EXPECT_EQ(low < -1e-3f || high > 1.0f + 1e-3f, c.overshoots) << Easing::Name(c.ease);
    if (!c.overshoots) {
      EXPECT_TRUE(monotonic) << Easing::Name(c.ease);
    }
  }
}

// The smallest value of a curve on a fine grid, with where it occurs.
struct Extreme {
  float t, value;
};
// The strict comparison keeps the earliest of equal minima. A grid step of 0.00001 is far finer
// than the 0.001 allowed for t by the callers, and a maximum is found by passing the negated
// curve.
template <typename F>
Extreme Minimum(F f) {
  Extreme best{0.0f, f(0.0f)};
  for (int i = 1; i <= 100000; ++i) {
    const float t = float(i) / 100000.0f;
    if (const float v = f(t); v < best.value) best = {t, v};
  }
  return best;
}

TEST(EasingTest, BackInDipsToItsAnalyticMinimumAndBackOutMirrorsIt) {
  for (float s : {1.0f, 2.0f, Easing::kOvershoot}) {
    SCOPED_TRACE(s);
    // BackIn is t * t * ((s + 1) * t - s), whose slope is zero at 2s / (3(s + 1)). For s = 1 that
    // is t = 1/3, with the value -1/27.
    const float tMin = 2.0f * s / (3.0f * (s + 1.0f));
    const float vMin = -4.0f * s * s * s / (27.0f * (s + 1.0f) * (s + 1.0f));
    const Extreme in = Minimum([s](float t) { return Easing::Evaluate(Ease::InBack, t, s, 0.3f); });
    EXPECT_NEAR(in.t, tMin, 1e-3f);
    EXPECT_NEAR(in.value, vMin, 1e-5f);
    // OutBack(t) is 1 - InBack(1 - t), so the dip becomes a peak: for s = 1 it is 28/27 at t =
    // 2/3.
    const Extreme out = Minimum([s](float t) { return -Easing::Evaluate(Ease::OutBack, t, s, 0.3f); });
    EXPECT_NEAR(out.t, 1.0f - tMin, 1e-3f);
    EXPECT_NEAR(-out.value, 1.0f - vMin, 1e-5f);
  }
  // The known values for s = 1 and s = 2.
  EXPECT_NEAR(Easing::BackIn(1.0f / 3.0f, 1.0f), -1.0f / 27.0f, 1e-6f);
  EXPECT_NEAR(Easing::BackIn(4.0f / 9.0f, 2.0f), -32.0f / 243.0f, 1e-6f);
}

TEST(EasingTest, BackInOutDipsLikeBackInWithTheOvershootWidenedOneAndAHalfTimes) {
  for (float s : {1.0f, Easing::kOvershoot}) {
    // For s = 1 the widened overshoot is 1.525, which puts the dip at about t = 0.201 with a value
    // near -0.041.
    const float w = s * 1.525f;
    const Extreme in = Minimum([s](float t) { return Easing::Evaluate(Ease::InOutBack, t, s, 0.3f); });
    // The first half is BackIn at double speed and half height.
    EXPECT_NEAR(in.t, w / (3.0f * (w + 1.0f)), 1e-3f) << s;
    EXPECT_NEAR(in.value, -2.0f * w * w * w / (27.0f * (w + 1.0f) * (w + 1.0f)), 1e-5f) << s;
  }
}

TEST(EasingTest, BackInOutIsPointSymmetricAboutTheMiddle) {
  for (float s : {1.0f, Easing::kOvershoot, 3.0f})
    for (float t = 0.0f; t <= 0.5f; t += 0.05f)
      EXPECT_NEAR(Easing::BackInOut(t, s) + Easing::BackInOut(1.0f - t, s), 1.0f, 1e-5f) << s << " " << t;
}

// Every t in (0, limit) where the curve crosses 1, found by sign change and bisection.
template <typename F>
std::vector<float> CrossingsOfOne(F f, float limit) {
  std::vector<float> crossings;
  // With a limit of 0.9 a step is 0.000045. Two crossings inside one step would cancel out and be
  // missed, so the curve must swing more slowly than that.
  const int steps = 20000;
  for (int i = 1; i < steps; ++i) {
    float a = limit * float(i) / steps, b = limit * float(i + 1) / steps;
    // A crossing is where "above 1" flips; a value of exactly 1 is not counted twice.
    const bool aboveAtA = f(a) > 1.0f;
    if (aboveAtA == (f(b) > 1.0f)) continue;
    // Each round moves the end that lies on the same side as the midpoint, so the flip stays
    // between a and b. Thirty halvings take the interval below float precision.
    for (int k = 0; k < 30; ++k) {
      const float m = 0.5f * (a + b);
      ((f(m) > 1.0f) == aboveAtA ? a : b) = m;
    }
    crossings.push_back(0.5f * (a + b));
  }
  return crossings;
}

TEST(EasingTest, ElasticOutCrossesOneEveryHalfPeriodFromItsPhaseShift) {
  struct Case {
    float amplitude, period;
  };
  for (const Case c : {Case{1.0f, 0.3f}, Case{1.0f, 0.5f}, Case{2.0f, 0.4f}, Case{1.5f, 0.2f}}) {
    SCOPED_TRACE(std::to_string(c.amplitude) + " " + std::to_string(c.period));
    // The curve's sine is zero at this shift and every half period after it. Amplitude 1 gives a
    // quarter period, so a period of 0.3 crosses at 0.075, 0.225, 0.375 and so on.
    const float shift = c.period / (2.0f * std::numbers::pi_v<float>) * std::asin(1.0f / c.amplitude);
    const std::vector<float> crossings =
        CrossingsOfOne([c](float t) { return Easing::Evaluate(Ease::OutElastic, t, c.amplitude, c.period); }, 0.9f);
    // The spacing is only tested with two crossings or more; an empty list would pass the loop
    // unnoticed.
    ASSERT_GE(crossings.size(), 2u);
    for (std::size_t k = 0; k < crossings.size(); ++k)
      EXPECT_NEAR(crossings[k], shift + float(k) * c.period / 2.0f, 1e-3f) << k;
  }
}

TEST(EasingTest, ElasticAmplitudeBelowOneCountsAsOne) {
  for (float t = 0.05f; t < 1.0f; t += 0.05f) {
    // The phase shift needs asin(1 / amplitude), which has no real value below 1: 1 / 0.4 is 2.5.
    EXPECT_FLOAT_EQ(Easing::ElasticOut(t, 0.4f, 0.3f), Easing::ElasticOut(t, 1.0f, 0.3f)) << t;
    EXPECT_FLOAT_EQ(Easing::ElasticIn(t, 0.0f, 0.3f), Easing::ElasticIn(t, 1.0f, 0.3f)) << t;
    EXPECT_FLOAT_EQ(Easing::ElasticInOut(t, 0.9f, 0.3f), Easing::ElasticInOut(t, 1.0f, 0.3f)) << t;
  }
  // A larger amplitude swings further past the end value.
  EXPECT_GT(Easing::ElasticOut(0.1f, 3.0f, 0.3f) - 1.0f, Easing::ElasticOut(0.1f, 1.0f, 0.3f) - 1.0f);
}

TEST(EasingTest, ElasticInOutMeetsInTheMiddle) {
  for (float a : {1.0f, 2.0f})
    for (float p : {0.3f, 0.45f}) {
      EXPECT_NEAR(Easing::ElasticInOut(0.5f, a, p), 0.5f, 1e-5f);
      // The samples sit on either side of the join between the halves, so a jump there shows up as
      // a difference beyond the tolerance.
      EXPECT_NEAR(Easing::ElasticInOut(0.4999f, a, p), Easing::ElasticInOut(0.5001f, a, p), 2e-3f);
    }
}

TEST(EasingTest, NamesParseToTheirCurvesAndBack) {
  for (Ease ease : kAll) {
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(Easing::Name(ease), parsed)) << Easing::Name(ease);
    EXPECT_EQ(parsed, ease);
  }
  struct Case {
    const char* name;
    Ease ease;
  };
  // Spelled out because the round trip above would also pass with wrong names, as long as both
  // directions agreed.
  for (const Case c : {Case{"OutBack", Ease::OutBack}, Case{"InOutElastic", Ease::InOutElastic},
                       Case{"OutExpo", Ease::OutExpo}, Case{"Linear", Ease::Linear}}) {
    // No case expects InExpo, so a match proves that ParseEase wrote the result.
    Ease parsed = Ease::InExpo;
    EXPECT_TRUE(ParseEase(c.name, parsed)) << c.name;
    EXPECT_EQ(parsed, c.ease) << c.name;
  }
}

TEST(EasingTest, UnknownNamesAreRefusedAndLeaveTheResultAlone) {
  // Matching is exact: letter case, inner or trailing spaces and a mere prefix of a name all
  // count.
  for (const char* name : {"", "outback", "OutBounce", "Out Back", "OutBack ", "InOut"}) {
    Ease parsed = Ease::InOutExpo;
    EXPECT_FALSE(ParseEase(name, parsed)) << '"' << name << '"';
    EXPECT_EQ(parsed, Ease::InOutExpo);
  }
}

}  // namespace
}  // namespace grel
