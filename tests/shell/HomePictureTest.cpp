// The home screen drawn through SDL's offscreen driver at 1280 x 720, once its fade is over:
// the four games' cards in their colours, side by side across the screen, the title's light
// letters on the dark floor, the settings button. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/render/Screen.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "support/Pictures.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

// The size of the offscreen picture, and the right-hand limit for the cards.
constexpr int kWidth = 1280, kHeight = 720;

TEST(HomePictureTest, TheHomeScreenShowsEveryGameSideBySideInItsColours) {
  Display* display = nullptr;
  Renderer* renderer = nullptr;
  test::OpenOffscreen(kWidth, kHeight, display, renderer);
  // Either of the two may be missing, so whatever was opened is closed before skipping.
  if (!display || !renderer) {
    test::CloseOffscreen(display, renderer);
    GTEST_SKIP() << "no GL context can be made here";
  }
  std::unique_ptr<UiRenderer> ui = UiRenderer::Create();
  ASSERT_NE(ui, nullptr);
  {
    // The inner block ends the shell and its world before the interface renderer and the GL
    // context are released below.
    test::ShellWorld shell;
    World& world = shell.game.world;
    world.AddSystem(renderer);
    // The overlay holds references to the local ui and world, so it has to be taken off the
    // renderer before they go. The renderer is also removed from the world by hand, as it outlives
    // the world.
    renderer->SetOverlay([&](int w, int h) { ui->Draw(world, w, h); });
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    shell.game.Run(50);
    const FrameImage image = display->ReadBackBuffer();
    image.SavePng((std::filesystem::path(::testing::TempDir()) / "Home.png").string());
    renderer->SetOverlay(nullptr);
    world.RemoveSystem(renderer);

    // Starts below zero so that a first card standing exactly at the left edge passes.
    float lastX = -1;
    for (const char* name : {"EndlessButton", "LevelsButton", "FloorsButton", "RaceButton"}) {
      SCOPED_TRACE(name);
      SceneObject* card = world.FindByName(name);
      ASSERT_NE(card, nullptr);
      const PixelRect r = card->GetComponent<UiRect>()->ScreenRect();
      EXPECT_GE(r.min.x, 0.0f);
      EXPECT_LE(r.Max().x, float(kWidth)) << "the whole card on screen";
      EXPECT_GT(r.min.x, lastX) << "left to right";
      // One pixel less lets neighbouring cards touch: a card ending at 320 leaves 319, and the
      // next may begin at 320.
      lastX = r.Max().x - 1;
      const test::Rgb colour = test::Bytes(card->GetComponent<UiImage>()->color);
      // Samples the picture at the middle of the card's width, 12 pixels in from its min.y edge,
      // and compares that with the colour set on its image. The small distance allowed leaves room
      // for rounding.
      const test::Rgb seen = test::ToInts(image.At(int(r.Center().x), int(r.min.y + 12)));
      EXPECT_LE(test::Distance(seen, colour), 6) << test::Show(seen) << " for " << test::Show(colour);
    }

    const PixelRect title = world.FindByName("Title")->GetComponent<UiRect>()->ScreenRect();
    int light = 0, pixels = 0;
    // Visits each pixel of the title's rectangle, counting all of them and, separately, the light
    // ones. More than one in 25 must be light: a title of 400 by 100 pixels needs over 1600. A
    // picture still dark from the fade would fall short.
    for (int y = int(title.min.y); y < int(title.Max().y); ++y)
      for (int x = int(title.min.x); x < int(title.Max().x); ++x, ++pixels)
        light += test::Brightness(test::ToInts(image.At(x, y))) > 650;
    EXPECT_GT(light, pixels / 25) << "light letters: the fade in is over";

    const PixelRect settings = world.FindByName("SettingsButton")->GetComponent<UiRect>()->ScreenRect();
    const test::Rgb button = test::ToInts(image.At(int(settings.min.x + 40), int(settings.Center().y)));
    EXPECT_LE(test::Distance(button, test::Bytes(world.FindByName("SettingsButton")->GetComponent<UiImage>()->color)), 6);
  }
  // The interface renderer is released while the GL context it drew with is still open.
  ui.reset();
  test::CloseOffscreen(display, renderer);
}

}  // namespace
}  // namespace grel
