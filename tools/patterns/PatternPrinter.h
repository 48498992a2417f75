#pragma once
// A pattern drawn in the terminal as the board shows it, each cell in the colour of its kind,
// the entrances marked at both ends, and a key of the kinds it holds.
#include <string>

#include "patterns/PatternLayout.h"

namespace grel {

class PatternPrinter {
 public:
  // With `colour` false, plain text (for files and tests).
  static std::string Print(const PatternLayout& layout, bool colour);
};

}  // namespace grel
