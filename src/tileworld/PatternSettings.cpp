#include "tileworld/PatternSettings.h"

#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"
#include "tileworld/PatternSettingsContainer.h"

namespace grel {

void PatternSettings::PatternSettingsLoad() {
  const std::string resource = std::string("'") + kResourcePath + "'";
  std::optional<std::string> text = ResourceText::Load(kResourcePath);
  if (!text) {
    Log::Error("PatternSettings: resource " + resource + " not found under '" + ResourceText::Root().string() +
               "'; the settings are not changed");
    return;
  }
  PatternSettingsContainer record;
  std::string error;
  if (!PatternSettingsContainer::FromXml(*text, record, error)) {
    const auto file = ResourceText::Locate(kResourcePath);
    Log::Error("PatternSettings: resource " + resource + (file ? " ('" + file->string() + "')" : std::string()) +
               ": " + error + "; the settings are not changed");
    return;
  }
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
