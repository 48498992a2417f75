#pragma once
// The look of a flame: each time it is lit it shoots up from a small lick to its full size, then
// keeps flickering. Only the scale of its own object changes, never a hurting volume.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace grel {

class FlameFlicker : public Behaviour {
 public:
  float riseTime = 0.18f;     // seconds from a lick to full height
  float startHeight = 0.15f;  // share of the full height when lit
  float flicker = 0.12f;      // share by which the height wavers
  float flickerSpeed = 11;    // radians per second

  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  Vec3 fullScale_{1, 1, 1};
  double litAt_ = 0;
};

}  // namespace grel
