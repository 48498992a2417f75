#pragma once
// The one shared random generator, seedable for replays.
#include <cstdint>

#include "platform/core/Math.h"

namespace grel {

struct Random {
  // The seed the generator starts with when nobody seeds it.
  static constexpr std::uint64_t kDefaultSeed = 20261223;
  static void Seed(std::uint64_t seed);
  // Uniform in [min, maxExclusive); min when the range is empty.
  static int Between(int min, int maxExclusive);
  // Uniform in [min, max], both ends included.
  static float Between(float min, float max);
  static float Value();  // [0, 1]
  // Uniform point inside the unit circle.
  static Vec2 PointInUnitCircle();
};

}  // namespace grel
