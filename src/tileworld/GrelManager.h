#pragma once
// The scene-wide event hub of the tile world: turns what happens on the board (goal reached,
// pot smashed, coin picked up, life lost, player dead) into events the active mode listens to.
#include <cstdint>
#include <vector>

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

  // Where the latest payouts happened, for the floating texts over them: the point the event
  // reports and the top of the thing that paid, noted by the pot or coin just before its event
  // (the pot's event point is raised well above it). Kept for a couple of frames.
  struct Payout {
    Vec3 reported;
    Vec3 top;
    std::uint64_t frame;
  };
  void NotePayout(const Vec3& reported, const Vec3& top);
  const std::vector<Payout>& RecentPayouts() const { return payouts_; }

 private:
  std::vector<Payout> payouts_;
};

}  // namespace grel
