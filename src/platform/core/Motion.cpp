/*
 * Adapts flash rates, slide lengths and screen shake to one global flag, and passes the values
 * through unchanged while it is off.
 */
#include "platform/core/Motion.h"

#include <algorithm>

namespace grel {
namespace {
bool reduced = false;
}

bool Motion::Reduced() { return reduced; }

void Motion::SetReduced(bool value) { reduced = value; }

float Motion::FlashRate(float perSecond) { return reduced ? std::min(perSecond, kMaxFlashesPerSecond) : perSecond; }

float Motion::MinFlashPeriod() { return reduced ? 1.0f / kMaxFlashesPerSecond : 0.0f; }

// A slide of 1 second takes 0.35 seconds when reduced.
float Motion::SlideSeconds(float seconds) { return reduced ? seconds * kSlideFactor : seconds; }

float Motion::ShakeFactor() { return reduced ? 0.0f : 1.0f; }

}  // namespace grel
