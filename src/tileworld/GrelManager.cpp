/*
 * Logs what happens on the board and passes it to the matching event list, with the position or
 * life count as given. NotePayout invokes nothing: it keeps a short list for readers of
 * RecentPayouts.
 */
#include "tileworld/GrelManager.h"

#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/World.h"

namespace grel {

void GrelManager::OnCreate() { RegisterFirstInstance(*this, instance, isPersistant); }

void GrelManager::EndLevel() {
  Log::Info("Go to next level");
  nextLevelEvents.Invoke();
}

void GrelManager::SmashPot(Vec3 potLocation) {
  Log::Info("Pot smashed");
  potSmashEvents.Invoke(potLocation);
}

void GrelManager::PickupCoin(Vec3 coinLocation) {
  Log::Info("Coin picked up");
  coinPickupEvents.Invoke(coinLocation);
}

void GrelManager::PlayerLifeLost(int currentLives) {
  Log::Info("Player loses a life and now has " + std::to_string(currentLives) + " lives");
  lifeLostEvents.Invoke(currentLives);
}

void GrelManager::NotePayout(const Vec3& reported, const Vec3& top) {
  const std::uint64_t now = GetWorld() ? GetWorld()->FrameCount() : 0;
  // A payout noted in frame 10 survives a call in frame 12 and goes in frame 13; old entries leave
  // only when another payout is noted.
  std::erase_if(payouts_, [now](const Payout& p) { return p.frame + 2 < now; });
  payouts_.push_back({reported, top, now});
}

void GrelManager::PlayerDead() {
  Log::Info("Player Dead");
  playerDeadEvents.Invoke();
}

}  // namespace grel
