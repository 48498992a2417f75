// The desktop share's notice, drawn through SDL's offscreen driver: the line of text shows near
// the bottom of the screen, over the game's own interface. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <SDL.h>

#include "support/Pictures.h"

#include <filesystem>

#include "android/AndroidBridge.h"
#include "android/DesktopAndroidBridge.h"
#include "android/ShareBridge.h"
#include "android/ShareNotice.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTypes.h"

namespace grel {
namespace {

// A portrait screen in pixels. The notice's limit is a share of the height: its centre has to lie
// below 960 * 0.2 = 192, counted up from the bottom edge.
constexpr int kWidth = 540, kHeight = 960;

TEST(ShareNoticePictureTest, TheNoticeShowsNearTheBottomOverTheMenu) {
  Log::SetEcho(false);
  RegisterRenderTypes();
  RegisterUiTypes();
  Display* display = nullptr;
  Renderer* renderer = nullptr;
  test::OpenOffscreen(kWidth, kHeight, display, renderer);
  if (!display || !renderer) {
    test::CloseOffscreen(display, renderer);
    GTEST_SKIP() << "no GL context can be made here";
  }
  std::unique_ptr<UiRenderer> ui = UiRenderer::Create();
  ASSERT_NE(ui, nullptr);
  AndroidBridge::ChooseAtStartUp();
  {
    UiSystem system;  // before the world, which calls it while it tears down
    World world;
    world.AddSystem(&system);
    world.AddSystem(renderer);
    // The lambda holds the world by reference and the renderer outlives this block, so the overlay
    // is taken off again before the world is gone.
    renderer->SetOverlay([&](int w, int h) { ui->Draw(world, w, h); });
    // A menu's full-screen panel, which the notice must not hide behind.
    SceneObject* menu = world.CreateObject("Menu");
    menu->AddComponent<Canvas>()->sortOrder = 10;
    SceneObject* panel = world.CreateObject("Panel", &menu->GetTransform());
    auto* rect = panel->AddComponent<UiRect>();
    // Anchors at both corners with no extra size stretch the panel over its whole parent, so the
    // notice's line has the panel's colour behind it wherever it lies.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->size = {0, 0};
    panel->AddComponent<UiImage>()->color = {0.15f, 0.35f, 0.45f, 1};

    ShareBridge::Share("Install this amazing Game", "https://grelarcade.example/install");
    world.Frame(1.0 / 60);
    const FrameImage image = display->ReadBackBuffer();
    image.SavePng((std::filesystem::path(::testing::TempDir()) / "ShareNotice.png").string());
    renderer->SetOverlay(nullptr);

    SceneObject* notice = world.FindByName(ShareNotice::kObjectName);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->FindInChildren<UiText>()->text, DesktopAndroidBridge::kCopiedNotice);
    const PixelRect line = notice->FindInChildren<UiRect>()->ScreenRect();
    EXPECT_LT(line.Center().y, kHeight * 0.2f) << "near the bottom (origin bottom-left)";
    // The middle of the screen, pixel (270, 480), stands for the bare panel: the notice belongs in
    // the bottom fifth and the scene has nothing else to draw there.
    const test::Rgb background = test::ToInts(image.At(kWidth / 2, kHeight / 2));
    // Counts the pixels in the line's own rectangle that differ clearly from the panel; each
    // comparison adds 0 or 1. A notice that exists but is drawn under the panel would leave the
    // count at 0, which the checks on its text and place alone would miss.
    int lit = 0;
    for (int y = int(line.min.y); y < int(line.Max().y); ++y)
      for (int x = int(line.min.x); x < int(line.Max().x); ++x)
        lit += test::Distance(test::ToInts(image.At(x, y)), background) > 120;
    EXPECT_GT(lit, 300) << "letters stand out from the panel behind them";
  }
  ui.reset();
  AndroidBridge::Use(nullptr);
  test::CloseOffscreen(display, renderer);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace grel
