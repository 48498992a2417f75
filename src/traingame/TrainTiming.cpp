/*
 * Copies onto a train just the settings that the level gives.
 */
#include "traingame/TrainTiming.h"

#include "traingame/TrainMover.h"

namespace grel {

// Apply this before the train's OnStart, which turns fromLeft into a heading and carriages into
// active children once.
void TrainTiming::ApplyTo(TrainMover& train) const {
  if (speed) train.speed = *speed;
  if (carriages) train.carriages = *carriages;
  if (every) train.every = *every;
  if (arrive) train.arrive = *arrive;
  if (fromLeft) train.fromLeft = *fromLeft;
}

}  // namespace grel
