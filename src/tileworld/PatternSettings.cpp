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
  if (!text) {
    Log::Error("PatternSettings: resource " + resource +
               (file ? " ('" + file->string() + "') cannot be read" : " not found under '" + ResourceText::Root().string() + "'") +
               "; the defaults stay in force");
    return;
  }
  PatternSettingsContainer record;
  std::string error;
  if (!PatternSettingsContainer::FromXml(*text, record, error)) {
    Log::Error("PatternSettings: resource " + resource + " ('" + file->string() + "'): " + error +
               "; none of its values is used, the defaults stay in force");
    return;
  }
  patternPath = record.patternPath;
  levelTilePath = record.levelTilePath;
  tiledSize = record.tiledSize;
  gridX = record.gridX;
  playerYOffset = record.playerYOffset;
}

namespace {
// The values the program starts with, taken after the header's own initialisers have run (an
// inline variable defined earlier in a file is initialised first): a reset brings back exactly
// what a fresh start has.
const PatternSettingsContainer kAtStart{PatternSettings::patternPath, PatternSettings::levelTilePath,
                                        PatternSettings::tiledSize, PatternSettings::gridX,
                                        PatternSettings::playerYOffset};
}  // namespace

void PatternSettings::ResetForTest() {
  patternPath = kAtStart.patternPath;
  levelTilePath = kAtStart.levelTilePath;
  tiledSize = kAtStart.tiledSize;
  gridX = kAtStart.gridX;
  playerYOffset = kAtStart.playerYOffset;
}

}  // namespace grel
