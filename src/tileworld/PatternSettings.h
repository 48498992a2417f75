#pragma once
// The tile world's global settings: cell size, board width, character height and resource paths.
// Read once at start-up from the resource "XML/patternSettings"; empty/zero until then, and also
// afterwards if that record is missing or broken (the error is in the log).
#include <string>

namespace grel {

class PatternSettings {
 public:
  static inline std::string patternPath;    // resource folder named for the pattern templates
  static inline std::string levelTilePath;  // resource path of the level tile templates
  static inline float tiledSize = 0;        // edge of one grid cell, world units
  static inline int gridX = 0;              // width of a board in cells
  static inline float playerYOffset = 0;    // height of a standing character above its cell origin, world units

  static constexpr const char* kResourcePath = "XML/patternSettings";

  // Only the application start-up calls this, once, before the first scene; nothing else may write
  // the settings. On failure the settings are left as they were and the error is logged.
  static void PatternSettingsLoad();

  // Back to empty/zero, so that each test starts as the application does.
  static void ResetForTest();
};

}  // namespace grel
