#include "traingame/LossReason.h"

#include "platform/ui/UiText.h"
#include "traingame/GameManager.h"
#include "traingame/RaceReport.h"

namespace grel {

void LossReason::OnStart() {
  if (reasonText) reasonText->SetText(RaceReport::Describe(RaceReport::Last()));
  if (levelText) levelText->SetText("Level " + std::to_string(GameManager::StoredLevel()));
}

}  // namespace grel
