#pragma once
// The player's car (tagged "Player"): drives along +z at full speed while the screen is held
// once the race has begun, rolls to a stop under its braking drag when let go, and wins the
// race at the finish line unless a computer car got there first.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace grel {

class Body;

class CarControl : public Behaviour {
 public:
  float speed = 0;       // world units per second while held
  float BreakSpeed = 0;  // the body's drag once let go
  Ref<SceneObject> Blast;  // shown at the finish line

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnContactEntered(const Contact& contact) override;

  bool HasCrossedFinish() const { return GameWin; }

 private:
  Ref<Body> rigidbody;
  bool GameWin = false;
};

}  // namespace grel
