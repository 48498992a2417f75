/*
 * Holds the one screen's size and insets in file-level state behind static accessors, and counts
 * real changes to either in a shared generation.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace grel {
namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
ScreenInsets gInsets;
unsigned gGeneration = 0;
}  // namespace

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }

void Screen::SetSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == gWidth && height == gHeight) return;
  gWidth = width;
  gHeight = height;
  ++gGeneration;
}

void Screen::SetSafeInsets(const ScreenInsets& insets) {
  // Cleaned before the comparison: with a left inset of 0, asking for -5 changes nothing and
  // leaves the generation as it was.
  const ScreenInsets clean{std::max(insets.left, 0), std::max(insets.bottom, 0), std::max(insets.right, 0),
                           std::max(insets.top, 0)};
  if (clean == gInsets) return;
  gInsets = clean;
  ++gGeneration;
}

ScreenInsets Screen::SafeInsets() { return gInsets; }
unsigned Screen::Generation() { return gGeneration; }

}  // namespace grel
