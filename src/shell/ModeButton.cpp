/*
 * Builds a mode button's caption and opens its scene. The caption is set once, in OnStart, so a
 * result stored later shows only when Caption is asked again.
 */
#include "shell/ModeButton.h"

#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/ui/UiText.h"
#include "shell/DailyRun.h"
#include "shell/HomeScreen.h"

namespace grel {

std::string ModeButton::Caption() const {
  if (daily) {
    const std::optional<int> best = DailyRun::TodaysBest(sceneName);
    return best && *best >= firstResult ? bestPrefix + std::to_string(*best) + bestSuffix : emptyText;
  }
  if (bestKey.empty() || !PersistentStore::HasKey(bestKey)) return emptyText;
  const int best = PersistentStore::GetInt(bestKey, 0);
  if (best < firstResult) return emptyText;
  return bestPrefix + std::to_string(best) + bestSuffix;
}

void ModeButton::OnStart() {
  if (bestLabel) bestLabel->SetText(Caption());
}

void ModeButton::Open() {
  // The challenge begins before either way of loading, so it is already under way when the scene
  // is requested.
  if (daily) DailyRun::Begin(sceneName);
  if (home) home->OpenScene(sceneName);
  else GetWorld()->LoadScene(sceneName);
}

}  // namespace grel
