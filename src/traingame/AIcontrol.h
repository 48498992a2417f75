#pragma once
// A computer car (tagged "AI"): once the race has begun it looks 40 units ahead every step,
// stands still while a train is in front of it and drives at its own speed when the way is
// clear. It leaves the race at the finish line, or when a train touches it.
#include "platform/core/Behaviour.h"
#include "platform/physics/CastHit.h"

namespace grel {

class Body;

class AIcontrol : public Behaviour {
 public:
  static constexpr int kMinSpeed = 20;  // the speed drawn at the start, inclusive
  static constexpr int kMaxSpeed = 26;
  static constexpr float kDrivingDrag = 0.3f;

  float speed = 25;         // world units per second; drawn again before the first frame
  float BreakSpeed = 1.2f;  // drag while standing for a train
  float DetectSpeed = 40;   // length of the look-out ray, world units

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnContactEntered(const Contact& contact) override;

  const CastHit& LastLook() const { return hit; }

 private:
  Ref<Body> rigidbody;
  CastHit hit;
  bool trainInSight_ = false;  // the last step's ray ended on a train
};

}  // namespace grel
