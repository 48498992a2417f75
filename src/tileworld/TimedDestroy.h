#pragma once
// Removes its scene object `delay` seconds after its first frame (bursts and death effects).
#include "platform/core/Behaviour.h"

namespace grel {

class TimedDestroy : public Behaviour {
 public:
  float delay = 0;  // seconds; creators set it right after making the copy

  void OnStart() override { ScheduleCall("Destruct", delay); }
  void Destruct();
};

}  // namespace grel
