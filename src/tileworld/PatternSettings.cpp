/*
 * Reads the settings resource into a temporary record and copies it to the static fields only when
 * the whole text has passed FromXml.
 */
#include "tileworld/PatternSettings.h"

#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"
#include "tileworld/PatternSettingsContainer.h"

namespace grel {

void PatternSettings::PatternSettingsLoad() {
  const std::string resource = std::string("'") + kResourcePath + "'";
  const auto file = ResourceText::Locate(kResourcePath);
  std::optional<std::string> text = file ? ResourceText::Load(kResourcePath) : std::nullopt;
  // A resource that is not found and one that cannot be read both end here; file tells the two
  // apart in the message.
  if (!text) {
    Log::Error("PatternSettings: resource " + resource +
               (file ? " ('" + file->string() + "') cannot be read" : " not found under '" + ResourceText::Root().string() + "'") +
               "; the settings are not changed");
    return;
  }
  PatternSettingsContainer record;
  std::string error;
  if (!PatternSettingsContainer::FromXml(*text, record, error)) {
    Log::Error("PatternSettings: resource " + resource + " ('" + file->string() + "'): " + error +
               "; the settings are not changed");
    return;
  }
  // An element left out of the resource brings the container's default here, not the value held
  // before.
  patternPath = record.patternPath;
  levelTilePath = record.levelTilePath;
  tiledSize = record.tiledSize;
  gridX = record.gridX;
  playerYOffset = record.playerYOffset;
}

void PatternSettings::ResetForTest() {
  patternPath.clear();
  levelTilePath.clear();
  tiledSize = 0;
  gridX = 0;
  playerYOffset = 0;
}

}  // namespace grel
