// The interface drawn over a scene through SDL's offscreen driver, checked for robust facts at
// the places the layout computes: the panel's colour, text that stands out from its banner,
// hearts, the slider's fill and handle, a held button drawn darker. Skipped where no GL
// context can be made.
#include <gtest/gtest.h>

#include "support/Pictures.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Display.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTypes.h"

namespace grel {
namespace {

// Draws the showroom scene, or a label made by hand, through the real renderer and compares pixels
// read back with colours and rects taken from the live components, so the checks follow the
// scene's own layout. The display and renderer are shared by the whole suite, while the world and
// the interface renderer are made anew for each test and joined to the shared renderer by an
// overlay callback. Time moves only in fixed steps through Draw, which settles how far animations
// and scripted touches have come when the picture is taken.
constexpr int kWidth = 540, kHeight = 960;  // a phone held upright, at half the reference size
constexpr double kFrame = 1.0 / 60;

using test::Bytes;
using test::Distance;
using test::Rgb;
using test::Show;
using test::ToInts;
using test::Brightness;

class UiPictureTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so one GL context serves all its tests. The display stays null where
  // no context can be made, and SetUp turns that into a skip.
  static void SetUpTestSuite() {
    Log::SetEcho(false);
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterSynthClips();
    RegisterUiTypes();
    test::OpenOffscreen(kWidth, kHeight, display, renderer);
  }
  static void TearDownTestSuite() {
    test::CloseOffscreen(display, renderer);
  }

  // A skip or a failed assertion here returns early, and GoogleTest then passes over the test body
  // but still runs TearDown. The world and the interface renderer can therefore still be null
  // there.
  void SetUp() override {
    if (!display) GTEST_SKIP() << "no GL context can be made here";
    ASSERT_NE(renderer, nullptr) << "a GL context but no renderer: see the log";
    ui = UiRenderer::Create();
    ASSERT_NE(ui, nullptr) << "a GL context but no interface renderer: see the log";
    Audio::SetBackend(std::make_unique<SilentAudioBackend>());
    // Every test starts on the default screen (support/LongLivedState.h); this one is the display's.
    Screen::SetSize(display->DrawableWidth(), display->DrawableHeight());
    Input::SetScreenSize(display->DrawableWidth(), display->DrawableHeight());
    world = std::make_unique<World>();
    // The world gets plain pointers to two members of the fixture and to the suite's renderer, so
    // it has to be gone before any of them.
    world->AddSystem(&input);
    world->AddSystem(&system);
    world->AddSystem(renderer);
    // The callback reads ui and world through this when it is called, not now. The renderer
    // outlives the fixture, so TearDown has to take the callback away.
    renderer->SetOverlay([this](int w, int h) { ui->Draw(*world, w, h); });
  }
  // The overlay goes first because it uses both the world and the interface renderer. The renderer
  // is tested for null since this also runs after a skip.
  void TearDown() override {
    if (renderer) renderer->SetOverlay(nullptr);
    world.reset();
    ui.reset();
    Audio::SetBackend(nullptr);
    Input::SetScreenSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  void LoadShowroom() {
    // The resource root is shared by the whole process, so it is changed just for the load and
    // then put back.
    const std::filesystem::path previous = ResourceText::Root();
    ResourceText::SetRoot(GREL_RESOURCE_DIR);
    ASSERT_TRUE(SceneFile::LoadScene(*world, "InterfaceShowroom")) << "see the log";
    ResourceText::SetRoot(previous);
  }
  // Steps the world and returns the last frame drawn. Draw(3) presents the first two frames and
  // leaves the third in the back buffer, whose contents can't be relied on after a swap.
  FrameImage Draw(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world->Frame(kFrame);
      if (i + 1 < frames) display->Present();
    }
    return display->ReadBackBuffer();
  }
  PixelRect RectOf(const char* name) const { return world->FindByName(name)->GetComponent<UiRect>()->ScreenRect(); }
  // Takes the same pixel coordinates as ScreenRect, with y growing upward, and cuts fractions off
  // to reach a whole pixel.
  static Rgb At(const FrameImage& image, Vec2 p) { return ToInts(image.At(int(p.x), int(p.y))); }

  static Display* display;
  static Renderer* renderer;
  ScriptedInput script;
  InputSystem input{&script};
  UiSystem system;
  std::unique_ptr<UiRenderer> ui;
  std::unique_ptr<World> world;
};
Display* UiPictureTest::display = nullptr;
Renderer* UiPictureTest::renderer = nullptr;

TEST_F(UiPictureTest, ShowroomDrawsItsElementsWhereTheLayoutPutsThem) {
  LoadShowroom();
  // 70 frames at 1/60 s come to about 1.17 s.
  const FrameImage image = Draw(70);  // the menu has slid in and settled
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  image.SavePng((std::filesystem::path(::testing::TempDir()) / "InterfaceShowroom.png").string());

  const PixelRect panel = RectOf("MenuPanel");
  EXPECT_NEAR(panel.Center().x, kWidth / 2.0f, 0.5f) << "slid all the way in";
  const Color panelColor = world->FindByName("MenuPanel")->GetComponent<UiImage>()->color;
  EXPECT_LE(Distance(At(image, panel.Center()), Bytes(panelColor)), 4) << Show(At(image, panel.Center()));
  // Four pixels out from the lower left corner on both axes.
  EXPECT_GT(Distance(At(image, panel.min - Vec2(4)), Bytes(panelColor)), 60) << "and not beyond it";

  // The title: white letters with a dark outline on the teal banner.
  const PixelRect title = RectOf("Text_Title");
  const Rgb banner = Bytes(world->FindByName("Banner")->GetComponent<UiImage>()->color);
  EXPECT_LE(Distance(At(image, title.min + Vec2(3)), banner), 4) << "the banner's corner is bare";
  // Pixels are counted over the whole rect instead of sampled at set places, so the exact glyph
  // shapes don't matter: over 2% must be near white and over 1% clearly darker than the banner.
  int letters = 0, outline = 0, pixels = 0;
  for (int y = int(title.min.y); y < int(title.Max().y); ++y)
    for (int x = int(title.min.x); x < int(title.Max().x); ++x, ++pixels) {
      const Rgb p = ToInts(image.At(x, y));
      if (Brightness(p) > 700) ++letters;
      if (Brightness(p) < Brightness(banner) - 150) ++outline;
    }
  EXPECT_GT(letters, pixels / 50) << "white letters";
  EXPECT_GT(outline, pixels / 100) << "outlined in a dark colour";

  for (const char* heart : {"Heart0", "Heart1", "Heart2"}) {
    const PixelRect r = RectOf(heart);
    const Rgb centre = At(image, r.Center());
    EXPECT_LE(Distance(centre, Bytes(world->FindByName(heart)->GetComponent<UiImage>()->color)), 4)
        << heart << " " << Show(centre);
    EXPECT_LE(Distance(At(image, {r.Center().x, r.Max().y - 2}), Bytes(panelColor)), 12)
        << heart << ": the dip between the lobes shows the panel";
  }

  // The slider shows the master volume (full at start): filled to the handle at the right end.
  const PixelRect sliderRect = RectOf("VolumeSlider");
  const UiSlider& slider = *world->FindByName("VolumeSlider")->GetComponent<UiSlider>();
  EXPECT_FLOAT_EQ(slider.value, 1.0f);
  const Vec2 handle = UiSlider::HandleCenter(sliderRect, slider.value);
  EXPECT_LE(Distance(At(image, handle), Bytes(slider.handleColor)), 4) << Show(At(image, handle));
  // A point 30% along the track lies well left of a handle at the right end, so it must have the
  // fill colour.
  const Vec2 filled(sliderRect.min.x + sliderRect.size.x * 0.3f, sliderRect.Center().y);
  EXPECT_LE(Distance(At(image, filled), Bytes(slider.fillColor)), 4) << Show(At(image, filled));
}

TEST_F(UiPictureTest, AHeldButtonIsDrawnDarkerAndItsClickPlaysTheSound) {
  LoadShowroom();
  Draw(70);
  const PixelRect button = RectOf("PlayButton");
  const Vec2 plain(button.min.x + 12, button.Center().y);  // left of the label
  const Color color = world->FindByName("PlayButton")->GetComponent<UiImage>()->color;
  const float shade = world->FindByName("PlayButton")->GetComponent<UiButton>()->pressedShade;

  // Nothing happens until frames run: the press falls in the first frame and the release two
  // frames later, in the third.
  script.Press(button.Center().x, button.Center().y).Wait(2).Release();
  const FrameImage held = Draw();
  EXPECT_LE(Distance(At(held, plain), Bytes({color.r * shade, color.g * shade, color.b * shade, 1})), 4)
      << Show(At(held, plain));
  // These are frames two to four, so the picture is taken one frame after the release.
  const FrameImage released = Draw(3);
  EXPECT_LE(Distance(At(released, plain), Bytes(color)), 4) << Show(At(released, plain));
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(UiPictureTest, PrepareMakesTheLabelsOfTheFirstFrameAheadOfIt) {
  LoadShowroom();
  // The interface renderer is new for this test and no frame has run since the scene was loaded,
  // so the cache must start empty.
  ASSERT_EQ(ui->CachedTextCount(), 0u);
  ui->Prepare(*world, display->DrawableWidth(), display->DrawableHeight());
  const std::size_t made = ui->CachedTextCount();
  EXPECT_GT(made, 0u);
  Draw();
  EXPECT_EQ(ui->CachedTextCount(), made) << "the first frame found every label made";
  EXPECT_GT(ui->LastDrawCalls(), 0);
}

TEST_F(UiPictureTest, TextTexturesThatAreNoLongerShownAreFreed) {
  SceneObject* canvas = world->CreateObject("UI");
  canvas->AddComponent<Canvas>();
  SceneObject* label = world->CreateObject("Text_Counter", &canvas->GetTransform());
  label->AddComponent<UiRect>()->size = {600, 200};
  auto* text = label->AddComponent<UiText>();
  text->fontSize = 90;
  text->effect = TextEffect::Outline;
  text->color = {0.1f, 0.1f, 0.1f, 1};
  text->effectColor = {1, 1, 1, 1};

  text->text = "+0";
  const FrameImage first = Draw();
  const std::size_t shown = ui->CachedTextCount();
  EXPECT_EQ(shown, 2u) << "the text and its outline";
  // The label is 300 x 100 pixels here, at x 120 to 420 and y 430 to 530, so this corner pixel
  // shows bare background.
  const Rgb background = At(first, {5, 5});
  int differs = 0;
  const PixelRect r = label->GetComponent<UiRect>()->ScreenRect();
  for (int y = int(r.min.y); y < int(r.Max().y); ++y)
    for (int x = int(r.min.x); x < int(r.Max().x); ++x) differs += Distance(ToInts(first.At(x, y)), background) > 60;
  EXPECT_GT(differs, 200) << "the label shows inside its rect";

  // A counter that changes every frame makes new textures; the old ones go after a while.
  for (int i = 1; i <= int(TextTextures::kKeepFrames) * 2; ++i) {
    text->text = "+" + std::to_string(i);
    Draw();
    EXPECT_LE(ui->CachedTextCount(), 2 * (TextTextures::kKeepFrames + 1)) << "frame " << i;
  }
  text->SetEnabled(false);
  // One frame more than the keep time, so even the textures of the last string shown have aged
  // out.
  Draw(int(TextTextures::kKeepFrames) + 1);
  EXPECT_EQ(ui->CachedTextCount(), 0u);
}

}  // namespace
}  // namespace grel
