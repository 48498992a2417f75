#include "app/LogicFrameClock.h"

#include <algorithm>
#include <cmath>

namespace grel {
namespace {
// Real times summed from frame lengths land a hair under a whole frame.
constexpr double kSlack = 1e-9;
}  // namespace

LogicFrameClock::LogicFrameClock(double frameSeconds, int maxFramesPerDraw)
    : frameSeconds_(frameSeconds > 0 ? frameSeconds : 1.0 / 60.0), maxFrames_(std::max(1, maxFramesPerDraw)) {}

int LogicFrameClock::FramesFor(double realSeconds) {
  if (realSeconds > 0 && std::isfinite(realSeconds)) owed_ += realSeconds;
  const double whole = std::floor((owed_ + kSlack * frameSeconds_) / frameSeconds_);
  if (whole >= double(maxFrames_)) {
    owed_ = 0;  // the backlog past the cap is dropped, not carried into a rush
    return maxFrames_;
  }
  const int frames = int(whole);
  owed_ = std::max(0.0, owed_ - frames * frameSeconds_);
  return frames;
}

double LogicFrameClock::SecondsToNextFrame() const { return std::max(0.0, frameSeconds_ - owed_); }

}  // namespace grel
