// A fire's layers shoot up when lit and then waver and lean, each on its own beat.
#include <gtest/gtest.h>

#include <cmath>

#include "tiles/FlameFlicker.h"

namespace grel {
namespace {

TEST(FlameFlickerTest, ALitFlameShootsUpFromALickToItsFullHeight) {
  FlameFlicker f;
  f.flicker = 0;
  f.riseTime = 0.2f;
  f.startHeight = 0.25f;
  EXPECT_NEAR(f.ShapeAt(0, 3).scale.y, 0.25f, 1e-5f);
  EXPECT_GT(f.ShapeAt(0.1f, 3).scale.y, 0.25f);
  EXPECT_LT(f.ShapeAt(0.1f, 3).scale.y, 1.0f);
  EXPECT_NEAR(f.ShapeAt(0.2f, 3).scale.y, 1.0f, 1e-5f);
  EXPECT_NEAR(f.ShapeAt(5, 3).scale.y, 1.0f, 1e-5f) << "and stays there";
}

TEST(FlameFlickerTest, LayersWithTheirOwnPhaseNeverMoveAsOneSheet) {
  FlameFlicker a, b;
  a.flicker = b.flicker = 0.2f;
  a.sway = b.sway = 10;
  b.phase = 2.1f;
  float heightApart = 0, leanApart = 0, widestLean = 0;
  for (int i = 0; i < 120; ++i) {
    const float now = 10 + i / 60.0f;
    const FlameFlicker::Shape sa = a.ShapeAt(5, now), sb = b.ShapeAt(5, now);
    heightApart = std::max(heightApart, std::fabs(sa.scale.y - sb.scale.y));
    leanApart = std::max(leanApart, std::fabs(sa.lean.x - sb.lean.x));
    widestLean = std::max({widestLean, std::fabs(sa.lean.x), std::fabs(sa.lean.z)});
    // Taller is thinner: the flame keeps its body as it stretches.
    if (sa.scale.y > 1.01f) {
      EXPECT_LT(sa.scale.x, 1.0f);
    }
  }
  EXPECT_GT(heightApart, 0.05f);
  EXPECT_GT(leanApart, 2.0f);
  EXPECT_GT(widestLean, 5.0f) << "it does lean";
  EXPECT_LE(widestLean, 10.0f + 1e-4f) << "never further than its sway";
}

}  // namespace
}  // namespace grel
