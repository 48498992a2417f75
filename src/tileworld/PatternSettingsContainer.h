#pragma once
// The tile world's settings as written in the XML record "XML/patternSettings":
//
//   <PatternSettingsContainer>
//     <patternPath>Patterns</patternPath>
//     <levelTilePath>Templates/Tiles</levelTilePath>
//     <tiledSize>2</tiledSize>
//     <gridX>7</gridX>
//     <playerYOffset>1.0</playerYOffset>
//   </PatternSettingsContainer>
//
// Child elements are matched by exact name and must not be in a namespace; others are ignored, and
// an absent element leaves its field at the default below. If an element repeats, the last wins.
// Every board formula multiplies or divides by the cell size and the width, so a record that
// gives them out of range (gridX outside 1..kMaxGridX, tiledSize outside (0, kMaxTiledSize]) or
// has no tiledSize at all is refused like a malformed one, and so is a character height beyond
// kMaxPlayerYOffset either way; the settings then keep their defaults.
#include <string>
#include <string_view>

namespace grel {

struct PatternSettingsContainer {
  static constexpr int kMaxGridX = 100;
  static constexpr float kMaxTiledSize = 100.0f;
  static constexpr float kMaxPlayerYOffset = 100.0f;

  std::string patternPath;
  std::string levelTilePath;
  float tiledSize = 0;      // world units per grid cell
  int gridX = 0;            // board width in cells
  float playerYOffset = 0;  // world units above the cell origin

  // Reads the record from the whole XML text. Numbers use '.' as decimal separator whatever the
  // C locale. On failure returns false, leaves out untouched and sets error to a one-line reason;
  // it starts with "line L, column C" (column in bytes) of the fault, then says what is wrong.
  static bool FromXml(std::string_view text, PatternSettingsContainer& out, std::string& error);
};

}  // namespace grel
