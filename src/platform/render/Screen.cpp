/*
 * Keeps the screen's size in two file-wide integers, shared by all callers and never less than one
 * pixel.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace grel {
namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
}  // namespace

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }

void Screen::SetSize(int width, int height) {
  gWidth = std::max(width, 1);
  gHeight = std::max(height, 1);
}

}  // namespace grel
