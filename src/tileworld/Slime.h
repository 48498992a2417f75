#pragma once
// Turns an enemy into a ranged attacker: it fires a bullet from its barrel whenever the player
// stands exactly straight ahead within range and nothing on the barrier layers is in between.
// A hopping slime aims only while it stands; a walking one also while it walks.
#include <cfloat>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class GrelAIController;

class Slime : public Behaviour {
 public:
  float attackTime = 1;     // seconds between shots
  int attackTileRange = 2;  // firing range in cells
  int bulletRange = 3;      // range given to each bullet, in cells
  float bulletSpeed = 10;   // world units per second, given to each bullet
  Ref<Transform> barrel;    // where bullets appear and which way they point
  Ref<Transform> bullet;    // the bullet template

  void OnStart() override;
  void OnFrame() override;

  bool PlayerInRange() const { return playerInRange; }
  float TimeToFire() const { return timeToFire; }

 private:
  void Fire();

  Ref<GrelAIController> characterController;
  bool playerInRange = false;
  float attackRange = 0;  // world units
  float timeToFire = 0;   // seconds; may go below 0
  bool characterJumping = false;
  float distanceToPlayer = FLT_MAX;
};

}  // namespace grel
