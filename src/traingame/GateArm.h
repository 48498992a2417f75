#pragma once
// A crossing barrier's boom: authored lying across the road; it stands raised by `upAngle`
// degrees about its own z axis and swings down while `lowered` is set.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace grel {

class GateArm : public Behaviour {
 public:
  float upAngle = 80;     // degrees about the local z axis when raised (the sign picks the side)
  float seconds = 0.8f;   // for a full swing
  bool lowered = false;

  void OnStart() override;
  void OnFrame() override;

  // 0 raised, 1 down.
  float Down() const { return down_; }

 private:
  void Pose();

  Quat across_{1, 0, 0, 0};
  float down_ = 0;
};

}  // namespace grel
