#pragma once
// A player who looks at every train ahead: holds while the way over the next tracks will be
// clear when the car gets there, and lets go in time to stop before a track that will not be.
// The level tests race it on every layout.
#include <vector>

#include "platform/physics/Body.h"
#include "traingame/TrainMover.h"

namespace grel::test {

class CarefulDriver {
 public:
  float laneX = -1.75f;       // the player's lane
  float halfWidth = 0.95f;    // of the car, across the road
  float halfLength = 1.9f;    // of the car, along the road
  float trackHalfWidth = 1.4f;
  float margin = 0.35f;       // seconds kept clear before and after a train
  float reaction = 1.0f;      // world units of slack beyond the braking distance

  // Whether to hold in the next frame, for a car at `z` driving at `speed` when held and
  // braking under `drag` when let go.
  bool WantsToHold(float z, float speed, float drag, const std::vector<TrainMover*>& trains) const {
    const float step = 0.02f;
    const float factor = 1.0f / (1.0f + drag * step);
    const float stopping = speed * step * factor / (1.0f - factor);
    float nearestDanger = 1e9f;
    for (const TrainMover* train : trains) {
      const float trackZ = train->CrossingPoint().z;
      const float before = trackZ - trackHalfWidth - halfLength;  // where the car's front meets the track
      const float after = trackZ + trackHalfWidth + halfLength;   // where its back has left it
      if (z >= after) continue;
      const float enter = std::max(0.0f, (before - z) / speed) - margin;
      const float leave = (after - z) / speed + margin;
      if (Blocked(*train, enter, leave)) nearestDanger = std::min(nearestDanger, before - z);
    }
    return nearestDanger > stopping + reaction + speed * step * 2;
  }

 private:
  // Whether the train covers the lane at some moment from `from` to `to` seconds ahead.
  bool Blocked(const TrainMover& train, float from, float to) const {
    const Vec3 heading = train.Heading();
    const float crossX = train.CrossingPoint().x;
    for (float t = std::max(0.0f, from); t <= to; t += 0.04f) {
      const float front = train.FrontAfter(t);
      const float a = crossX + heading.x * front;
      const float b = crossX + heading.x * (front - train.Length());
      const float lo = std::min(a, b), hi = std::max(a, b);
      if (hi >= laneX - halfWidth && lo <= laneX + halfWidth) return true;
    }
    return false;
  }
};

}  // namespace grel::test
