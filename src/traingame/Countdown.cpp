/*
 * Picks the word from the world time elapsed since the start, and hides its own object once the
 * race is ready.
 */
#include "traingame/Countdown.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"
#include "traingame/GameManager.h"

namespace grel {

void Countdown::OnStart() {
  start_ = GetWorld()->Now();
  OnFrame();
}

void Countdown::OnFrame() {
  GameManager* manager = GameManager::instance.Get();
  if (!manager || manager->Ready || words.empty()) {
    GetSceneObject().SetActive(false);
    return;
  }
  const double share = (GetWorld()->Now() - start_) / GameManager::kStartDelay;
  // With two words and a 2 s wait, 0.9 s gives index 0 and 1.2 s index 1; min holds the last word
  // if the wait overruns.
  const std::size_t index = std::min(words.size() - 1, std::size_t(std::max(0.0, share) * double(words.size())));
  if (label) label->SetText(words[index]);
}

}  // namespace grel
