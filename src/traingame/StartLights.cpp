/*
 * Picks each lamp's material afresh every frame from the manager's Ready flag and the time since
 * OnStart, so no lamp state is kept.
 */
#include "traingame/StartLights.h"

#include "platform/core/World.h"
#include "platform/render/MeshDrawer.h"
#include "traingame/GameManager.h"

namespace grel {

void StartLights::OnStart() {
  start_ = GetWorld()->Now();
  OnFrame();
}

void StartLights::OnFrame() {
  GameManager* manager = GameManager::instance.Get();
  const bool go = manager && manager->Ready;
  const double elapsed = GetWorld()->Now() - start_;
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    if (!lamps[i]) continue;
    // Spreads the lamps evenly over the delay: three lamps light at 0, 1/3 and 2/3 of kStartDelay,
    // so the last one still shows for a while before the start.
    const double litAt = GameManager::kStartDelay * double(i) / double(lamps.size());
    lamps[i]->material = go ? goMaterial : (manager && elapsed >= litAt ? waitMaterial : offMaterial);
  }
}

}  // namespace grel
