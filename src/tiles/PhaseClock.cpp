/*
 * Derives the time left in a phase from the start time alone.
 */
#include "tiles/PhaseClock.h"

#include <algorithm>
#include <cmath>

#include "tiles/ITimedHazard.h"

namespace grel {

float PhaseClock::SecondsToTick(double now, float phase) const {
  if (!Started() || phase <= 0) return ITimedHazard::kNotSoon;
  double elapsed = std::max(0.0, now - start_);
  // Phase 2 with 5 seconds elapsed leaves 2 - 1 = 1.
  return float(phase - std::fmod(elapsed, double(phase)));
}

}  // namespace grel
