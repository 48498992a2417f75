/*
 * Builds the caption from the stored best once, at start, and opens its scene through the home
 * screen, or directly when no home screen is set.
 */
#include "shell/ModeButton.h"

#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/ui/UiText.h"
#include "shell/HomeScreen.h"

namespace grel {

std::string ModeButton::Caption() const {
  if (bestKey.empty() || !PersistentStore::HasKey(bestKey)) return emptyText;
  const int best = PersistentStore::GetInt(bestKey, 0);
  // With firstResult at 1, a stored 0 still shows emptyText and a stored 1 shows as a result.
  if (best < firstResult) return emptyText;
  return bestPrefix + std::to_string(best) + bestSuffix;
}

void ModeButton::OnStart() {
  if (bestLabel) bestLabel->SetText(Caption());
}

void ModeButton::Open() {
  if (home) home->OpenScene(sceneName);
  else GetWorld()->LoadScene(sceneName);
}

}  // namespace grel
