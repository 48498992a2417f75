/*
 * Fills the page once at its start from the last recorded loss and the stored level, skipping
 * whichever widget is not set.
 */
#include "traingame/LossReason.h"

#include "platform/ui/UiText.h"
#include "shell/GameOverCard.h"
#include "traingame/GameManager.h"
#include "traingame/RaceReport.h"

namespace grel {

void LossReason::OnStart() {
  if (reasonText) reasonText->SetText(RaceReport::Describe(RaceReport::Last()));
  const int level = GameManager::StoredLevel();
  if (levelText) levelText->SetText("Level " + std::to_string(level));
  if (card) card->Show(level, level);
}

}  // namespace grel
