#pragma once
// A pattern file as read: the template it became, and for each cell of its grid where the cell is
// written in the file and which objects were built for it. The checker and the designer tools
// work from this; the game only needs the template.
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace grel {

struct PatternCell {
  char symbol = '.';
  int line = 0, column = 0;        // where the cell's character is written (from 1)
  SceneObject* tile = nullptr;     // the legend's tile; null for a hole
  SceneObject* under = nullptr;    // the tile laid beneath it (`on`), if any
  SceneObject* enemy = nullptr;    // the character stood on it, if any
};

struct PatternLayout {
  std::string file;                // the path the file was read from
  SceneObject* root = nullptr;     // the template (owned by the template store)
  int width = 0;                   // cells across the board (grid lines, local x)
  int length = 0;                  // cells along the board (characters per line, local z)
  std::vector<PatternCell> cells;  // line by line
  int line = 1, column = 1;        // where the `pattern:` block starts, for whole-pattern problems

  // `across` counts from the -x edge (the first grid line), `along` from the far end (the first
  // character of a line, local -z) to the near end (the last, local +z).
  const PatternCell& At(int across, int along) const { return cells[std::size_t(across * length + along)]; }
  bool Inside(int across, int along) const { return across >= 0 && across < width && along >= 0 && along < length; }
};

// A problem in a file, where it is.
struct PatternError {
  std::string file;
  int line = 0, column = 0;  // 0 when unknown
  std::string reason;
  // "file:line:column: reason"
  std::string Text() const;
};

}  // namespace grel
