#pragma once
// A projectile (of shooters and slimes): flies straight ahead for its range and goes back to the
// object pool at the end of it, or at once when it touches anything but a shooter. Whoever
// fires it sets its range and speed.
#include "platform/core/Behaviour.h"

namespace grel {

class Bullet : public Behaviour {
 public:
  float moveSpeed = 4;           // world units per second
  float maxDistanceInTiles = 2;  // range in cells

  void OnEnable() override;
  void OnFrame() override;
  void OnTriggerEntered(Collider& other) override;

  float CurrentMoveDistance() const { return currentMoveDistance; }

 private:
  // Detached and parked in the pool, free to be fired again.
  void Release();

  float currentMoveDistance = 0;
};

}  // namespace grel
