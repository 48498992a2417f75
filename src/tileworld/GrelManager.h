#pragma once
// The scene-wide event hub of the tile world: turns what happens on the board (goal reached,
// pot smashed, coin picked up, life lost, player dead) into events the active mode listens to.
#include "platform/core/Behaviour.h"
#include "platform/core/Events.h"
#include "tileworld/GrelEvents.h"

namespace grel {

class GrelManager : public Behaviour {
 public:
  static inline Ref<GrelManager> instance;
  bool isPersistant = true;
  EventList<> nextLevelEvents;
  MyVector3Event potSmashEvents;
  MyVector3Event coinPickupEvents;
  MyIntEvent lifeLostEvents;
  EventList<> playerDeadEvents;

  void OnCreate() override;
  void EndLevel();
  void SmashPot(Vec3 potLocation);
  void PickupCoin(Vec3 coinLocation);
  void PlayerLifeLost(int currentLives);
  void PlayerDead();
};

}  // namespace grel
