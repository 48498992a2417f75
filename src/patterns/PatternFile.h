#pragma once
// Pattern files: a chunk of board drawn as it looks on screen, read into an ordinary template.
//
//   # A bridge over a pit; two pots on the way.
//   pattern:                  # the Pattern fields; any left out keep their defaults
//     type: Easy              # Start Connector Easy Medium Hard Enemy End Introductory
//     enemyType: Easy         # Easy Easy_Boss Medium Medium_Boss Hard Hard_Boss (type Enemy)
//     enemyCount: 0
//     gridZ: 7                # cells along the board: the length of every grid line
//     bottomEntrances: [0, 1, 2, 3, 4, 5, 6]   # the cells across that are open at the near end
//     topEntrances: 28        # a mask may also be written as the number (here cells 2, 3, 4)
//   legend:                   # adds to, or replaces, entries of the shared legend
//     d: Door
//     b: {tile: Button, switchConnectedTiles: {cells: d}}
//   grid: |                   # gridX lines of gridZ characters
//     #######
//     ##b#P##
//     ...
//
// The grid is the board as the level and endless modes show it: each line is a row of the screen,
// the first line at the board's -x edge (the top); along a line the board runs in z, the first
// character at the far end (local -z, the left, where the player leaves) and the last at the near
// end (local +z, the right, where the player comes in). The floor mode turns every pattern 180
// degrees, which changes nothing here. Cell (line a, character c) of a grid of W lines of L
// characters, counted from 0, sits at local ((a - W/2) * tiledSize, 0, (c - L/2) * tiledSize),
// the halves rounded down: the pattern's origin is its middle cell, where the board builders put it.
//
// Entrance masks: bit i is the i-th cell across the board at that end, i.e. grid line i. A mask
// is written as a number or as the list of its bits ([2, 3, 4] is 28).
//
// Legend: one character to one entry. The shared legend (resource "PatternLegend", a file with a
// `legend:` map) holds the usual ones; a file's own entries take precedence. An entry is
//   none                      an empty cell: a hole
//   Ground                    a tile template; a bare name means Templates/Tiles/<name>
//   {tile: Pot, on: Ground, name: ..., tag: ..., enemy: ..., <field>: <value> ...}
//     tile    the tile template (required)
//     on      a tile laid beneath it in the same cell (pots and coins stand on ground of their own)
//     enemy   a character stood on the cell, playerYOffset above it and facing -z: a template (a
//             bare name means Templates/Characters/<name>) or {template: ..., <field>: <value> ...}
//     name    the name of the tile's copy ("Start_Symbol"); by default the template's
//     tag     the tag of the tile's copy
//     other   a field of one of the tile's components, written as in template files
//             (Component.field where two components have it); {cell: d} stands for the one cell
//             drawn with d and {cells: de} for the list of every cell drawn with d or e.
// Space and tab cannot be legend characters; write "#" with its quotes as a key.
//
// Dressing: what makes a chunk of board a place, laid by every pattern file so that patterns laid
// end to end join up. The shared file (resource "PatternDressing") names two templates (a bare
// name means Templates/Dungeon/<name>):
//   dressing:
//     ledge: Ledge   # one cell's length of the low wall, its origin on the board's -x edge,
//                    # standing outwards (-x); copied at every cell along both long edges, the
//                    # +x edge's copies turned 180 degrees
//     pit: Pit       # copied at every hole, at the hole's place
// They go under one child of the template named "Dressing", away from the cells. Without the
// file a pattern has no dressing; a bad one refuses every pattern file, with its own place.
//
// Refused, with the file, line and column and what is wrong (nothing of the file is kept): a YAML
// error, an unknown key, a bad field value, a grid that is not a `|` block, lines of different
// lengths, a grid length other than gridZ, a width other than gridX (when the settings are
// loaded) or over 31 (the masks hold 31 cells), more than 256 cells along, a character without a
// legend entry, a template that cannot be loaded, a reference to a character not in the grid, a
// file over 256 KB.
// What a pattern must hold to be playable (marks, masks, paths) is the checker's business
// (tools/patterns).
#include <cstddef>
#include <string>
#include <string_view>

#include "patterns/PatternLayout.h"
#include "platform/core/Math.h"

namespace grel {

class PatternFile {
 public:
  static constexpr const char* kSharedLegend = "PatternLegend";
  static constexpr const char* kSharedDressing = "PatternDressing";
  static constexpr int kMaxWidth = 31;
  static constexpr int kMaxLength = 256;
  static constexpr std::size_t kMaxBytes = 256 * 1024;

  // Reads a pattern file's text (`file` names it in errors) into a template and its layout; on
  // failure false with `error` set and nothing built.
  static bool Read(std::string_view text, std::string_view file, PatternLayout& layout, PatternError& error);
  // The template alone; null with the error in the log. What the template store calls.
  static SceneObject* ReadTemplate(std::string_view text, std::string_view file);
  // Whether a file's text is a pattern file (it has a top-level `pattern:` key).
  static bool Claims(std::string_view text);
  // Local position of cell (across, along) in a grid of `width` lines of `length` cells.
  static Vec3 CellPosition(int across, int along, int width, int length);
};

}  // namespace grel
