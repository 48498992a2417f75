#pragma once
// A level layout's road: lays it with the road builder on the same object (start block, the
// pieces in order, the finish), gives each crossing's tracks their timetables, and makes the
// layout's computer cars faster by `rivalSpeedBonus` once they have drawn their own speeds.
// The file form of `road` is described in RoadPlanFields.h.
#include <vector>

#include "platform/core/Behaviour.h"
#include "traingame/RoadStep.h"

namespace grel {

class RoadPlan : public Behaviour {
 public:
  std::vector<RoadStep> road;
  float rivalSpeedBonus = 0;  // world units per second added to every computer car

  void OnStart() override;

 private:
  Routine SpeedUpRivals();
};

}  // namespace grel
