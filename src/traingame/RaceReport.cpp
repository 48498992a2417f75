/*
 * Picks the game-over text for a loss; None, or a value without a case, gets the general closing
 * line, so the result is never null.
 */
#include "traingame/RaceReport.h"

namespace grel {

const char* RaceReport::Describe(RaceLoss loss) {
  switch (loss) {
    case RaceLoss::HitByTrain:
      return "A train hit your car!\nLet go before the tracks when the barrier comes down.";
    case RaceLoss::RivalFirst:
      return "A rival crossed the finish line first.\nHold longer between the trains.";
    case RaceLoss::None:
      break;
  }
  return "The race is over.";
}

}  // namespace grel
