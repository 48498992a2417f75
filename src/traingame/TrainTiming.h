#pragma once
// A level's timetable for one track of a crossing: whatever it gives replaces the train's own
// setting (TrainMover), whatever it leaves out stays as the track piece has it.
#include <optional>

namespace grel {

class TrainMover;

struct TrainTiming {
  static constexpr int kMaxCarriages = 8;

  std::optional<float> speed;     // world units per second, above zero
  std::optional<int> carriages;   // 1 to kMaxCarriages
  std::optional<float> every;     // seconds between arrivals, above zero
  std::optional<float> arrive;    // seconds after the start of the first arrival
  std::optional<bool> fromLeft;

  void ApplyTo(TrainMover& train) const;
  bool operator==(const TrainTiming&) const = default;
};

}  // namespace grel
