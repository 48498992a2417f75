/*
 * Writes the UTC date once at start, so a page left open past midnight keeps it.
 */
#include "shell/DailyDateLabel.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"
#include "shell/DailyRun.h"

namespace grel {

void DailyDateLabel::OnStart() {
  if (auto* text = GetSceneObject().GetComponent<UiText>()) text->SetText(prefix + DailyRun::DayText(DailyRun::Today()) + " UTC");
}

}  // namespace grel
