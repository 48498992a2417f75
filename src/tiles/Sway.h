#pragma once
// A part that sways to and fro about an axis of its own, for life on the board where nothing
// happens (the goal's flag in the draught). Its rest pose is the one it starts in.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace grel {

class Sway : public Behaviour {
 public:
  Vec3 axis{0, 1, 0};     // local
  float degrees = 15.0f;  // either side of rest
  float period = 1.6f;    // seconds there and back
  float phase = 0.0f;     // 0 to 1 of the period, so that parts of one piece can follow each other

  void OnStart() override;
  void OnFrame() override;

 private:
  Quat rest_ = math::Identity();
};

}  // namespace grel
