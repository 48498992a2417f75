#pragma once
// The warning at a level crossing: while one of its trains is on the road or due within
// `warnSeconds`, the booms below it (GateArm) come down and its lamps (WarningLamp) blink,
// the two beats in turn.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

namespace grel {

class GateArm;
struct Material;
class TrainMover;
class WarningLamp;

class CrossingGate : public Behaviour {
 public:
  std::vector<Ref<TrainMover>> trains;
  std::shared_ptr<Material> lampOn;
  std::shared_ptr<Material> lampOff;
  float warnSeconds = 3;
  float roadHalfWidth = 8;  // world units either side of the road's centre line
  float blinkSeconds = 0.45f;

  void OnStart() override;
  void OnFrame() override;

  bool Warning() const { return warning_; }

 private:
  void Light(int litBeat);  // -1: all dark

  std::vector<Ref<GateArm>> arms_;
  std::vector<Ref<WarningLamp>> lamps_;
  bool warning_ = false;
  float blink_ = 0;
};

}  // namespace grel
