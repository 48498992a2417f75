#pragma once
#include <limits>

namespace grel {

// A hazard that strikes on a clock (spikes, fire, axes, shooters): its warning lamp asks it how
// long the player still has.
class ITimedHazard {
 public:
  static constexpr float kNotSoon = std::numeric_limits<float>::infinity();
  virtual ~ITimedHazard() = default;
  // Seconds until it next turns dangerous; 0 while it is dangerous; kNotSoon when no strike is due.
  virtual float SecondsToStrike() const = 0;
};

}  // namespace grel
