#pragma once
// The timing of a tile that ticks every `phase` seconds from the moment it started: what is left
// until the next tick, for the tile's warning lamp.
namespace grel {

class PhaseClock {
 public:
  void Start(double now) { start_ = now; }
  bool Started() const { return start_ >= 0; }
  // Seconds from `now` to the next tick; ITimedHazard::kNotSoon before Start or with a phase that is not positive.
  float SecondsToTick(double now, float phase) const;

 private:
  double start_ = -1;
};

}  // namespace grel
