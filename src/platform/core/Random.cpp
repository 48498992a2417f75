/*
 * Draws every value from one generator, so a seed reproduces a run only if the calls come in the
 * same order.
 */
#include "platform/core/Random.h"

#include <cmath>
#include <random>

namespace grel {
namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator(Random::kDefaultSeed);
  return generator;
}
// 24 random bits as a float in [0, 1], so 1 itself can come up.
float Unit() { return float(Generator()() >> 40) / float((1u << 24) - 1); }
}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

int Random::Between(int min, int maxExclusive) {
  // An empty range returns without advancing the generator.
  if (maxExclusive <= min) return min;
  // Computed in 64 bits, since the span of two ints can exceed an int.
  std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - min);
  return int(std::int64_t(min) + std::int64_t(Generator()() % span));
}

float Random::Between(float min, float max) { return min + (max - min) * Unit(); }
float Random::Value() { return Unit(); }

Vec2 Random::PointInUnitCircle() {
  float angle = Unit() * 2.0f * math::kPi;
  // The square root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which encloses
  // a quarter of the circle.
  float radius = std::sqrt(Unit());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace grel
