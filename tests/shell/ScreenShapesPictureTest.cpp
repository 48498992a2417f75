// The home screen, every mode in play and every game-over card drawn through SDL's offscreen
// driver on a phone held upright (9:20) and sideways (20:9). In play, the dungeon modes show
// the board's whole width around the character, with no counter or button over it; the race
// shows its road and its progress bar; every card lies on the screen in its own colour. The
// pictures are saved in the test folder as <scene>-<shape>.png for a person to look at.
// Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "modes/Game1.h"
#include "modes/Game2.h"
#include "modes/Game3.h"
#include "tileworld/PatternSettings.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiText.h"
#include "support/Pictures.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {{"upright", 540, 1200}, {"sideways", 1200, 540}};

bool OnScreen(const PixelRect& r, int w, int h) {
  return r.min.x >= -0.5f && r.min.y >= -0.5f && r.Max().x <= float(w) + 0.5f && r.Max().y <= float(h) + 0.5f;
}

// The counters, buttons and labels that show over the board: every active element with a
// picture or a text, except backdrops that bleed and the cards of menus not shown.
std::vector<std::pair<std::string, PixelRect>> HudRects(World& world) {
  std::vector<std::pair<std::string, PixelRect>> out;
  for (UiRect* rect : world.FindComponents<UiRect>()) {
    const SceneObject& go = rect->GetSceneObject();
    if (rect->bleed) continue;
    const auto* image = go.GetComponent<UiImage>();
    const auto* text = go.GetComponent<UiText>();
    const bool drawn = (image && image->IsEnabled() && image->color.a > 0.05f) ||
                       (text && text->IsEnabled() && !text->text.empty() && text->color.a > 0.05f);
    if (drawn) out.emplace_back(go.Name(), rect->ScreenRect());
  }
  return out;
}

class ScreenShapesPictureTest : public ::testing::Test {
 protected:
  // Draws the scene after `act` on both shapes, saves the pictures and hands each to `check`.
  void OnBothShapes(const std::string& scene, const std::function<void(test::ShellWorld&)>& act,
                    const std::function<void(test::ShellWorld&, const FrameImage&, const Shape&)>& check,
                    const std::string& picture) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(picture + " " + shape.name);
      Display* display = nullptr;
      Renderer* renderer = nullptr;
      test::OpenOffscreen(shape.width, shape.height, display, renderer);
      if (!display || !renderer) {
        test::CloseOffscreen(display, renderer);
        GTEST_SKIP() << "no GL context can be made here";
      }
      std::unique_ptr<UiRenderer> ui = UiRenderer::Create();
      ASSERT_NE(ui, nullptr);
      {
        test::ShellWorld shell;
        // The test world starts on its own virtual screen: the window's counts here.
        Screen::SetSize(shape.width, shape.height);
        Input::SetScreenSize(shape.width, shape.height);
        World& world = shell.game.world;
        world.AddSystem(renderer);
        renderer->SetOverlay([&](int w, int h) { ui->Draw(world, w, h); });
        ASSERT_TRUE(world.LoadSceneNow(scene));
        act(shell);
        const FrameImage image = display->ReadBackBuffer();
        image.SavePng((std::filesystem::path(::testing::TempDir()) / (picture + "-" + shape.name + ".png")).string());
        check(shell, image, shape);
        renderer->SetOverlay(nullptr);
        world.RemoveSystem(renderer);
      }
      ui.reset();
      test::CloseOffscreen(display, renderer);
    }
  }

  // The board's width around the character: the cells three to either side of its row, and
  // three rows ahead of it, lie on the screen, and nothing of the interface but the goal's
  // arrow covers them.
  static void ExpectTheBoardsWidthInView(World& world, const Vec3& character, const Shape& shape, float ahead = -1) {
    const Camera* camera = Camera::PrimaryOf(world);
    ASSERT_NE(camera, nullptr);
    const float tile = PatternSettings::tiledSize;
    const auto hud = HudRects(world);
    std::vector<std::pair<int, int>> cells;
    for (int across = -3; across <= 3; ++across) cells.push_back({across, 0});
    for (int row = 1; row <= 3; ++row) cells.push_back({0, row});
    for (auto [across, row] : cells) {
      const Vec3 cell =
          character + Vec3(float(across) * tile, -PatternSettings::playerYOffset, ahead * float(row) * tile);
      const Vec3 seen = camera->WorldToScreen(cell);
      EXPECT_GT(seen.z, 0.0f);
      EXPECT_TRUE(seen.x > 0 && seen.y > 0 && seen.x < float(shape.width) && seen.y < float(shape.height))
          << "the cell " << across << " across and " << row << " ahead of the character is seen at " << seen.x
          << ", " << seen.y;
      for (const auto& [name, r] : hud)
        EXPECT_FALSE(r.Contains({seen.x, seen.y}) && name.find("GoalPointer") == std::string::npos &&
                     name != "Arrow" && name != "Halo" && name != "Rim" && name != "Face")
            << name << " covers the cell " << across << " across and " << row << " ahead of the character";
    }
  }

  // A card shows whole on the screen, its own colour seen inside it.
  static void ExpectTheCard(World& world, const FrameImage& image, const Shape& shape, const char* name) {
    SceneObject* card = world.FindByName(name);
    ASSERT_NE(card, nullptr) << name << " is shown";
    const PixelRect r = card->GetComponent<UiRect>()->ScreenRect();
    EXPECT_TRUE(OnScreen(r, shape.width, shape.height)) << name << " at " << r.min.x << ", " << r.min.y;
    const auto* look = card->GetComponent<UiImage>();
    ASSERT_NE(look, nullptr);
    // Just inside its top edge, in the middle: clear of its rounded corners and its texts.
    const test::Rgb seen = test::ToInts(image.At(int(r.Center().x), int(r.Max().y - 5)));
    EXPECT_LE(test::Distance(seen, test::Bytes(look->color)), 40)
        << test::Show(seen) << " for " << test::Show(test::Bytes(look->color)) << " inside " << name;
  }
};

TEST_F(ScreenShapesPictureTest, TheHomeScreenShowsEveryCardWholeOnBothShapes) {
  OnBothShapes(
      "Home", [](test::ShellWorld& shell) { shell.game.Run(50); },
      [](test::ShellWorld& shell, const FrameImage& image, const Shape& shape) {
        for (const char* card : {"EndlessButton", "LevelsButton", "FloorsButton", "RaceButton"})
          ExpectTheCard(shell.game.world, image, shape, card);
      },
      "Home");
}

TEST_F(ScreenShapesPictureTest, TheDungeonModesShowTheBoardsWidthInPlayAndTheirCardsAtTheEnd) {
  OnBothShapes(
      "Game1",
      [](test::ShellWorld& shell) {
        shell.game.Run(40);
        shell.TapOn("StartButton", 30);
      },
      [](test::ShellWorld& shell, const FrameImage&, const Shape& shape) {
        SceneObject* player = shell.game.world.FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        ExpectTheBoardsWidthInView(shell.game.world, player->GetTransform().Position(), shape);
      },
      "Game1-play");
  OnBothShapes(
      "Game1",
      [](test::ShellWorld& shell) {
        shell.game.Run(40);
        shell.TapOn("StartButton", 10);
        shell.game.world.FindComponent<Game1>()->GameOver();
        shell.game.Run(40);
      },
      [](test::ShellWorld& shell, const FrameImage& image, const Shape& shape) {
        ExpectTheCard(shell.game.world, image, shape, "Card");
      },
      "Game1-over");
  OnBothShapes(
      "Game2",
      [](test::ShellWorld& shell) {
        shell.game.Run(2);
        shell.TapOn("StartButton", 70);
      },
      [](test::ShellWorld& shell, const FrameImage&, const Shape& shape) {
        SceneObject* player = shell.game.world.FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        ExpectTheBoardsWidthInView(shell.game.world, player->GetTransform().Position(), shape);
      },
      "Game2-play");
  OnBothShapes(
      "Game2",
      [](test::ShellWorld& shell) {
        shell.game.Run(2);
        shell.TapOn("StartButton", 70);
        // The character dies: the board is lost.
        if (SceneObject* player = shell.game.world.FindWithTag("Player")) shell.game.world.Destroy(player);
        shell.game.Run(75);  // the panel is up at once; its card comes in after 0.6 s, for 0.5 s
      },
      [](test::ShellWorld& shell, const FrameImage& image, const Shape& shape) {
        ExpectTheCard(shell.game.world, image, shape, "Card");
      },
      "Game2-over");
  OnBothShapes(
      "Game3",
      [](test::ShellWorld& shell) {
        shell.game.Run(240);
        shell.TapOn("TapToStart", 30);
      },
      [](test::ShellWorld& shell, const FrameImage&, const Shape& shape) {
        SceneObject* player = shell.game.world.FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        ExpectTheBoardsWidthInView(shell.game.world, player->GetTransform().Position(), shape, +1);  // floors climb along +z
      },
      "Game3-play");
  OnBothShapes(
      "Game3",
      [](test::ShellWorld& shell) {
        shell.game.Run(240);
        shell.TapOn("TapToStart", 30);
        shell.game.world.FindComponent<Game3>()->PlayerDead();
        shell.game.Run(45);
      },
      [](test::ShellWorld& shell, const FrameImage& image, const Shape& shape) {
        ExpectTheCard(shell.game.world, image, shape, "GameOverMenu");
      },
      "Game3-over");
}

TEST_F(ScreenShapesPictureTest, TheRaceShowsItsRoadAndProgressAndItsLossCardWhole) {
  OnBothShapes(
      "Game", [](test::ShellWorld& shell) { shell.game.Run(150); },
      [](test::ShellWorld& shell, const FrameImage& image, const Shape& shape) {
        World& world = shell.game.world;
        SceneObject* car = world.FindByName("PlayerCar");
        ASSERT_NE(car, nullptr);
        const Camera* camera = Camera::PrimaryOf(world);
        ASSERT_NE(camera, nullptr);
        // The road before the car: its lanes both sides of the car, 20 units ahead.
        for (float x : {-4.0f, 4.0f}) {
          const Vec3 seen = camera->WorldToScreen(car->GetTransform().Position() + Vec3(x, 0, 20));
          EXPECT_TRUE(seen.z > 0 && seen.x > 0 && seen.x < float(shape.width) && seen.y > 0 &&
                      seen.y < float(shape.height))
              << "the road " << x << " across, ahead of the car, at " << seen.x << ", " << seen.y;
        }
        SceneObject* progress = world.FindByName("Progress");
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(OnScreen(progress->GetComponent<UiRect>()->ScreenRect(), shape.width, shape.height));
        (void)image;
      },
      "Game-play");
  OnBothShapes(
      "GameOver", [](test::ShellWorld& shell) { shell.game.Run(60); },
      [](test::ShellWorld& shell, const FrameImage& image, const Shape& shape) {
        ExpectTheCard(shell.game.world, image, shape, "Panel");
      },
      "GameOver");
}

}  // namespace
}  // namespace grel
