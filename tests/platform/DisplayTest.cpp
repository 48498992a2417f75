// The window's size is the screen's: a window dragged to another size (or turned, or made full
// screen) hands its new drawable size to Screen as its events are read, before the frame that
// lays the interface out and fits the cameras. Skipped where no window can be made. ("Windowed"
// in its name: the GL driver keeps allocations past its unloading, as in the picture tests.)
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/Screen.h"
#include "support/Pictures.h"

namespace grel {
namespace {

TEST(DisplayTest, AWindowedScreenResizedTakesItsNewSizeWhenItsEventsAreRead) {
  Display* display = nullptr;
  Renderer* renderer = nullptr;
  test::OpenOffscreen(640, 360, display, renderer);
  if (!display) {
    test::CloseOffscreen(display, renderer);
    GTEST_SKIP() << "no window can be made here";
  }
  EXPECT_EQ(Screen::Width(), 640);
  EXPECT_EQ(Screen::Height(), 360);
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{360, 800}, Case{1000, 420}}) {
    const unsigned before = Screen::Generation();
    SDL_SetWindowSize(display->Window(), c.width, c.height);
    display->PumpEvents();
    EXPECT_EQ(Screen::Width(), display->DrawableWidth()) << c.width << "x" << c.height;
    EXPECT_EQ(Screen::Height(), display->DrawableHeight());
    EXPECT_EQ(float(Screen::Width()) / float(Screen::Height()), float(c.width) / float(c.height))
        << "the shape follows the window";
    EXPECT_NE(Screen::Generation(), before) << "what depends on the screen can tell it changed";
  }
  test::CloseOffscreen(display, renderer);
}

}  // namespace
}  // namespace grel
