// The home screen's corner of the dungeon and the splash's knight, drawn through SDL's offscreen
// driver on a phone held upright, a phone on its side, a desktop window and a small landscape
// phone: the character and the torch show in the gaps the cards leave, and the splash's hero is
// the knight's own figure, above the name. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "shell/HomeCorner.h"
#include "shell/HomeIdle.h"
#include "support/Pictures.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

struct ScreenSize {
  int width, height;
};
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

bool IsKnightBlue(test::Rgb c) { return c.b > c.r + 25 && c.b > c.g + 10; }
// The fire's family: strong red over little blue, far warmer than the torch-lit stone round it.
bool IsFlame(test::Rgb c) { return c.r > 150 && c.r - c.b > 100; }

class HomeCornerPictureTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    test::OpenOffscreen(GetParam().width, GetParam().height, display, renderer);
    if (!display || !renderer) GTEST_SKIP() << "no GL context can be made here";
    ui = UiRenderer::Create();
    ASSERT_NE(ui, nullptr);
    shell = std::make_unique<test::ShellWorld>();
    Screen::SetSize(display->DrawableWidth(), display->DrawableHeight());
    shell->game.world.AddSystem(renderer);
    renderer->SetOverlay([this](int w, int h) { ui->Draw(shell->game.world, w, h); });
  }
  void TearDown() override {
    if (renderer && shell) {
      renderer->SetOverlay(nullptr);
      shell->game.world.RemoveSystem(renderer);
    }
    shell.reset();
    ui.reset();
    test::CloseOffscreen(display, renderer);
  }
  FrameImage Draw(const char* scene, int frames) {
    World& world = shell->game.world;
    EXPECT_TRUE(world.LoadSceneNow(scene));
    for (int i = 0; i < frames; ++i) {
      world.Frame(1.0 / 60);
      if (i + 1 < frames) display->Present();
    }
    FrameImage image = display->ReadBackBuffer();
    const ScreenSize s = GetParam();
    image.SavePng((std::filesystem::path(::testing::TempDir()) /
                   (std::string(scene) + "-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png"))
                      .string());
    return image;
  }
  // Where a part of the scene is drawn, in pixels from the bottom left.
  Vec2 OnScreen(const char* path) {
    Transform* part = nullptr;
    if (SceneObject* knight = shell->game.world.FindByName("Knight"))
      if (SceneObject* figure = knight->GetComponent<HomeIdle>()->Figure()) part = figure->GetTransform().Find(path);
    if (!part)
      if (SceneObject* torch = shell->game.world.FindByName("TorchSpot")) part = torch->GetTransform().Find(path);
    EXPECT_NE(part, nullptr) << path;
    if (!part) return {-1, -1};
    const Vec3 p = Camera::PrimaryOf(shell->game.world)->WorldToScreen(part->Position());
    return {p.x, p.y};
  }

  Display* display = nullptr;
  Renderer* renderer = nullptr;
  std::unique_ptr<UiRenderer> ui;
  std::unique_ptr<test::ShellWorld> shell;
};

TEST_P(HomeCornerPictureTest, TheCharacterAndTheTorchShowInTheGapsAroundTheCards) {
  const FrameImage image = Draw("Home", 50);  // the fade in is over
  World& world = shell->game.world;
  auto* corner = world.FindByName("Corner")->GetComponent<HomeCorner>();
  ASSERT_NE(corner, nullptr);
  ASSERT_FALSE(corner->cover.empty());
  const float w = float(GetParam().width), h = float(GetParam().height);
  struct Part {
    const char* path;
    bool (*looks)(test::Rgb);  // null: only where it is
  };
  for (const Part& part : {Part{"Body/Torso", IsKnightBlue}, Part{"Body/Helmet", nullptr}, Part{"Body/Plume", nullptr},
                           Part{"Body/FootLeft", nullptr}, Part{"Torch/Flame/Core", IsFlame}, Part{"Torch/Pillar", nullptr}}) {
    SCOPED_TRACE(part.path);
    const Vec2 at = OnScreen(part.path);
    ASSERT_TRUE(at.x >= 0 && at.x < w && at.y >= 0 && at.y < h) << "off screen at " << at.x << "," << at.y;
    for (const Ref<UiRect>& cover : corner->cover)
      EXPECT_FALSE(cover->ContainsScreenPoint(at)) << "under " << cover->GetSceneObject().Name() << " at " << at.x << "," << at.y;
    if (part.looks) {
      const test::Rgb seen = test::ToInts(image.At(int(at.x), int(at.y)));
      EXPECT_TRUE(part.looks(seen)) << test::Show(seen);
    }
  }
}

TEST_P(HomeCornerPictureTest, TheSplashsHeroIsTheKnightAboveTheName) {
  const FrameImage image = Draw("Splash", 70);  // faded in, not yet fading out
  World& world = shell->game.world;
  Transform* frame = world.FindByName("Canvas")->GetTransform().Find("Hero");
  ASSERT_NE(frame, nullptr);
  const PixelRect room = frame->GetSceneObject().GetComponent<UiRect>()->ScreenRect();
  const PixelRect name = world.FindByName("Name")->GetComponent<UiRect>()->ScreenRect();
  for (const char* path : {"Body/Torso", "Body/Helmet", "Body/Plume", "Body/Sword/Blade"}) {
    SCOPED_TRACE(path);
    const Vec2 at = OnScreen(path);
    EXPECT_TRUE(room.Contains(at)) << "in the room kept for it: " << at.x << "," << at.y;
    EXPECT_GT(at.y, name.Max().y) << "above the name";
  }
  const Vec2 torso = OnScreen("Body/Torso");
  const test::Rgb seen = test::ToInts(image.At(int(torso.x), int(torso.y)));
  EXPECT_TRUE(IsKnightBlue(seen)) << "the knight's blue: " << test::Show(seen);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HomeCornerPictureTest,
                         ::testing::Values(ScreenSize{1080, 2400}, ScreenSize{2400, 1080}, ScreenSize{1280, 720},
                                           ScreenSize{844, 390}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace grel
