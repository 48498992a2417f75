#pragma once
// Time of the current world, in seconds.
#include "platform/core/World.h"

namespace grel {

struct Time {
  // Scaled frame time; inside a physics step, the fixed step.
  static float FrameTime() { return World::Current().FrameTime(); }
  static float UnscaledFrameTime() { return World::Current().UnscaledFrameTime(); }
  static float FixedStep() { return World::kPhysicsStep; }
  static double Now() { return World::Current().Now(); }
  static double UnscaledNow() { return World::Current().UnscaledNow(); }
  static float TimeScale() { return World::Current().TimeScale(); }
  static void SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
  static std::uint64_t FrameCount() { return World::Current().FrameCount(); }
};

}  // namespace grel
