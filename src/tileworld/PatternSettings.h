#pragma once
// The tile world's global settings: cell size, board width, character height and resource paths.
// Read once at start-up from the resource "XML/patternSettings". Until then, and when that record
// is missing or refused (the error is in the log), the shipped values hold: every board formula
// multiplies or divides by the cell size, so zeros would stack every tile on one point.
#include <string>

namespace grel {

class PatternSettings {
 public:
  static constexpr const char* kDefaultPatternPath = "Patterns";
  static constexpr const char* kDefaultLevelTilePath = "Templates/Tiles";
  static constexpr float kDefaultTiledSize = 2;
  static constexpr int kDefaultGridX = 7;
  static constexpr float kDefaultPlayerYOffset = 1;

  static inline std::string patternPath = kDefaultPatternPath;      // resource folder named for the pattern templates
  static inline std::string levelTilePath = kDefaultLevelTilePath;  // resource path of the level tile templates
  static inline float tiledSize = kDefaultTiledSize;          // edge of one grid cell, world units
  static inline int gridX = kDefaultGridX;                    // width of a board in cells
  static inline float playerYOffset = kDefaultPlayerYOffset;  // height of a standing character above its cell origin, world units

  static constexpr const char* kResourcePath = "XML/patternSettings";

  // Only the application start-up calls this, once, before the first scene; nothing else may write
  // the settings. A record is taken whole or not at all: on failure not one value of it is used,
  // the settings stay as they were and the error is logged.
  static void PatternSettingsLoad();

  // Back to the values the program started with, so that each test starts as the application does.
  static void ResetForTest();
};

}  // namespace grel
