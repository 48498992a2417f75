// The interface with no window: layout of anchored elements on portrait and landscape screens,
// hit testing, buttons and sliders driven by scripted touches that the game never sees, and
// the showroom scene working headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/MasterVolume.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTypes.h"

namespace grel {
namespace {

// Steps a world by hand at 60 frames a second with no renderer and checks where elements lie and
// what touches do to them. The fixture gives its tests one canvas on a 1080 x 1920 screen, where a
// canvas unit is one pixel, so expected pixels follow from the sizes given. Touches are queued on
// a script and played out as frames run; those that begin on an element are claimed by the
// interface, and Input shows the game only the rest. Screen size, insets and the audio backend are
// process-wide, so they are put back after use. The last tests check shape meshes and font
// rendering alone, without the fixture.
constexpr double kFrame = 1.0 / 60;

// Compares the lower left corner and the size, in pixels with y growing upward. The text names the
// element and screen, since the same check runs for many cases.
void ExpectRect(const PixelRect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.min.x, x, 0.01f) << what;
  EXPECT_NEAR(r.min.y, y, 0.01f) << what;
  EXPECT_NEAR(r.size.x, w, 0.01f) << what;
  EXPECT_NEAR(r.size.y, h, 0.01f) << what;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    RegisterUiTypes();
    SetScreen(1080, 1920);
    world.AddSystem(&input);
    world.AddSystem(&ui);
    canvasObject = world.CreateObject("UI");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  // Screen and Input keep their values beyond the fixture, so the insets and both sizes go back to
  // their defaults here, whatever the test set.
  void TearDown() override {
    Screen::SetSafeInsets({});
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Input::SetScreenSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  // Screen and Input each hold a size of their own. Setting them together keeps layout and touches
  // on the same screen.
  static void SetScreen(int w, int h) {
    Screen::SetSize(w, h);
    Input::SetScreenSize(w, h);
  }

  // Makes an element under the given parent, or under the fixture's canvas when that is null.
  // Anchors and pivot keep their centred defaults, so position is the offset of the element's
  // middle from the parent's middle.
  UiRect* Element(const std::string& name, Vec2 size, Vec3 position = Vec3(0), SceneObject* parent = nullptr) {
    SceneObject* go = world.CreateObject(name, &(parent ? parent : canvasObject)->GetTransform());
    go->GetTransform().SetLocalPosition(position);
    auto* rect = go->AddComponent<UiRect>();
    rect->size = size;
    return rect;
  }
  // The click sound is off, so tests that don't care about audio need no backend. The listener
  // keeps the address in clicks, which must stay valid as long as the button can be clicked; null
  // adds no listener.
  UiButton* Button(const std::string& name, Vec2 size, Vec3 position, int* clicks) {
    UiRect* rect = Element(name, size, position);
    rect->GetSceneObject().AddComponent<UiImage>();
    auto* button = rect->GetSceneObject().AddComponent<UiButton>();
    button->playClickSound = false;
    if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }
  // Runs frames, checking after each that the game saw no touch.
  void FramesUnseenByGame(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Frame(kFrame);
      // TouchCount leaves out claimed touches, which ClaimedTouchCount counts, so zero here can
      // also mean that a finger is down on an element.
      EXPECT_EQ(Input::TouchCount(), 0) << "frame " << i;
      EXPECT_FALSE(Input::PointerHeld()) << "frame " << i;
    }
  }

  ScriptedInput script;
  InputSystem input{&script};
  UiSystem ui;
  World world;  // declared last: torn down before the systems it calls
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

// ---- layout ----

TEST_F(UiTest, AnchoredElementsFollowTheScreenInBothOrientations) {
  UiRect* centred = Element("Centred", {200, 100});
  UiRect* corner = Element("TopRight", {300, 120}, {-20, -30, 0});
  // With anchors and pivot all in the top right corner, the offset runs from the screen's corner
  // to the element's own: the left edge is 1080 - 20 - 300 = 760 and the lower edge 1920 - 30 -
  // 120 = 1770.
  corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
  UiRect* footer = Element("Footer", {-80, 100}, {0, 40, 0});
  // Where the anchors are apart, size is added to the span between them: 1080 - 80 gives a width
  // of 1000. Vertically they meet, so 100 is the plain height.
  footer->anchorMin = {0, 0};
  footer->anchorMax = {1, 0};
  footer->pivot = {0.5f, 0};

  struct Case {
    int width, height;
    float scale;
    float centred[4], corner[4], footer[4];  // x, y, w, h in pixels
  };
  // The default mode takes the smaller of the two ratios to 1080 x 1920. For 1920 x 1080 that is
  // 1080 / 1920 = 0.5625, so the centred element is 112.5 wide and starts at (1920 - 112.5) / 2 =
  // 903.75.
  const std::vector<Case> cases = {
      {1080, 1920, 1.0f, {440, 910, 200, 100}, {760, 1770, 300, 120}, {40, 40, 1000, 100}},
      {540, 960, 0.5f, {220, 455, 100, 50}, {380, 885, 150, 60}, {20, 20, 500, 50}},
      {1920, 1080, 0.5625f, {903.75f, 511.875f, 112.5f, 56.25f}, {1740, 995.625f, 168.75f, 67.5f},
       {22.5f, 22.5f, 1875, 56.25f}},
      {1280, 720, 0.375f, {602.5f, 341.25f, 75, 37.5f}, {1160, 663.75f, 112.5f, 45}, {15, 15, 1250, 37.5f}},
  };
  for (const Case& c : cases) {
    SetScreen(c.width, c.height);
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_NEAR(canvas->Scale(), c.scale, 1e-5f) << at;
    ExpectRect(centred->ScreenRect(), c.centred[0], c.centred[1], c.centred[2], c.centred[3], "centred " + at);
    ExpectRect(corner->ScreenRect(), c.corner[0], c.corner[1], c.corner[2], c.corner[3], "corner " + at);
    ExpectRect(footer->ScreenRect(), c.footer[0], c.footer[1], c.footer[2], c.footer[3], "footer " + at);
  }
}

TEST_F(UiTest, MatchingBlendsTheWidthRatioIntoTheHeightRatio) {
  SetScreen(1920, 1080);  // width ratio 16/9, height ratio 9/16
  canvas->scaleMode = CanvasScaleMode::Match;
  // The blend is geometric: halfway between 16/9 and 9/16 is the root of their product, 1. A plain
  // average would give about 1.17.
  const std::vector<std::pair<float, float>> cases = {{0.0f, 16.0f / 9}, {1.0f, 9.0f / 16}, {0.5f, 1.0f}};
  for (auto [match, scale] : cases) {
    canvas->matchWidthOrHeight = match;
    EXPECT_NEAR(canvas->Scale(), scale, 1e-4f) << "match " << match;
  }
}

// Scaled by the short side, a unit is the same share of it held upright or sideways (so a
// button keeps its size in dp); corners hold to the safe area, and a bleeding backdrop covers
// the notch as well.
TEST_F(UiTest, ShortSideScalingAnchorsToTheSafeAreaAndBackdropsBleedPastIt) {
  canvas->referenceWidth = 1920;
  canvas->referenceHeight = 1080;
  // The scale is the screen's short side over the reference's short side, 1080. It is taken from
  // the whole screen, not the safe area: 720 x 1280 gives 2/3 even with insets of 10 and 30 at the
  // sides.
  canvas->scaleMode = CanvasScaleMode::ShortSide;
  UiRect* corner = Element("TopRight", {120, 60}, {-10, -20, 0});
  corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
  UiRect* backdrop = Element("Backdrop", {0, 0});
  backdrop->anchorMin = {0, 0};
  backdrop->anchorMax = {1, 1};
  backdrop->bleed = true;
  UiRect* fill = Element("Fill", {0, 0});
  fill->anchorMin = {0, 0};
  fill->anchorMax = {1, 1};

  struct Case {
    int width, height;
    ScreenInsets insets;
    float scale;
    float corner[4], fill[4];  // x, y, w, h in pixels
  };
  // The four insets are left, lower, right and upper. In the third case the corner element's upper
  // edge is 2400 - 130 - 20 = 2250, so it starts at 2190, and the fill is 2400 - 60 - 130 = 2210
  // high.
  const std::vector<Case> cases = {
      {1920, 1080, {}, 1.0f, {1790, 1000, 120, 60}, {0, 0, 1920, 1080}},
      {1080, 2400, {}, 1.0f, {950, 2320, 120, 60}, {0, 0, 1080, 2400}},
      {1080, 2400, {0, 60, 0, 130}, 1.0f, {950, 2190, 120, 60}, {0, 60, 1080, 2210}},
      {3440, 1440, {100, 0, 40, 0}, 4.0f / 3, {3226.667f, 1333.333f, 160, 80}, {100, 0, 3300, 1440}},
      {720, 1280, {10, 20, 30, 40}, 2.0f / 3, {603.333f, 1186.667f, 80, 40}, {10, 20, 680, 1220}},
  };
  for (const Case& c : cases) {
    SetScreen(c.width, c.height);
    Screen::SetSafeInsets(c.insets);
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height) + " inset top " +
                           std::to_string(c.insets.top);
    EXPECT_NEAR(canvas->Scale(), c.scale, 1e-5f) << at;
    ExpectRect(corner->ScreenRect(), c.corner[0], c.corner[1], c.corner[2], c.corner[3], "corner " + at);
    ExpectRect(fill->ScreenRect(), c.fill[0], c.fill[1], c.fill[2], c.fill[3], "fill " + at);
    ExpectRect(backdrop->ScreenRect(), 0, 0, float(c.width), float(c.height), "backdrop " + at);
  }

  // A floating text placed from a screen point lands on it, insets or not.
  corner->SetScreenPosition({500, 700});
  // The pivot is what lands on the point. This element's pivot is its upper right corner, hence
  // the check on Max; the insets of the last case still hold.
  EXPECT_NEAR(corner->ScreenRect().Max().x, 500, 1e-3f);
  EXPECT_NEAR(corner->ScreenRect().Max().y, 700, 1e-3f);
  UiRect* label = Element("Label", {10, 10});
  // The result suits an element anchored at the centre. The safe area's middle is (350, 630) and a
  // unit is 2/3 pixel, so (300, 400) becomes (-75, -345).
  label->GetTransform().SetLocalPosition(Vec3(canvas->ScreenToCanvasPoint({300, 400}), 0));
  EXPECT_NEAR(label->ScreenRect().Center().x, 300, 1e-3f);
  EXPECT_NEAR(label->ScreenRect().Center().y, 400, 1e-3f);

  // Insets past the screen leave a pixel, not a negative area.
  Screen::SetSafeInsets({800, 0, 800, 0});
  // The two side insets add up to 1600 on a screen 720 wide, so the width left over would be
  // negative if it were not held at a pixel.
  EXPECT_GE(fill->ScreenRect().Width(), 1.0f);
}

// Held upright, an element with a UiUprightRect takes its anchors, pivot, size and offset;
// sideways it keeps its own. One set to shrink to fit scales down with all below it, about its
// pivot, to its parent's rect less the margins, and never grows.
TEST_F(UiTest, UprightShapesAndShrinkingToFitFollowTheScreensShape) {
  canvas->referenceWidth = 1920;
  canvas->referenceHeight = 1080;
  canvas->scaleMode = CanvasScaleMode::ShortSide;
  UiRect* row = Element("Row", {1800, 400});
  // The margin counts on both sides: the row may take up its parent's width less 80 units and its
  // height less 200.
  row->shrinkToFit = true;
  row->fitMargin = {40, 100};
  auto* upright = row->GetSceneObject().AddComponent<UiUprightRect>();
  upright->size = {900, 1600};
  upright->offset = {0, 200};
  // The card has no upright shape of its own, so it shows what a child gets from its parent's
  // shape and shrinking alone.
  UiRect* card = Element("Card", {400, 400}, {-700, 0, 0}, &row->GetSceneObject());

  struct Case {
    int width, height;
    float row[4], card[4];  // x, y, w, h in pixels
  };
  // In the second case the card's offset shrinks along with its size: its middle is at 720 - 700 *
  // 1360 / 1800 = 191.1 and half its width is 151.1, so its left edge is at 40. In the third the
  // row keeps its size, and the card keeps its offset of -700 and runs off the screen at -360.
  const std::vector<Case> cases = {
      // 16:9 at 1 px a unit: the row fits; the card at its own place.
      {1920, 1080, {60, 340, 1800, 400}, {60, 340, 400, 400}},
      // 4:3 sideways, 1 px a unit: 1800 is too wide for 1440 - 80, so all is 1360 / 1800.
      {1440, 1080, {40, 388.889f, 1360, 302.222f}, {40, 388.889f, 302.222f, 302.222f}},
      // Upright 1080 x 2400: 900 x 1600 fits, raised 200 units.
      {1080, 2400, {90, 600, 900, 1600}, {-360, 1200, 400, 400}},
  };
  for (const Case& c : cases) {
    SetScreen(c.width, c.height);
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
    ExpectRect(row->ScreenRect(), c.row[0], c.row[1], c.row[2], c.row[3], "row " + at);
    ExpectRect(card->ScreenRect(), c.card[0], c.card[1], c.card[2], c.card[3], "card " + at);
  }
  // A point set upright lands on its pixel with the offset in force.
  row->SetScreenPosition({500, 1300});
  // SetScreenPosition has to allow for the upright offset. If it did not, the row's middle would
  // end up 200 pixels too high, at 1500.
  EXPECT_NEAR(row->ScreenRect().Center().x, 500, 1e-3f);
  EXPECT_NEAR(row->ScreenRect().Center().y, 1300, 1e-3f);
}

TEST_F(UiTest, ChildrenAreLaidOutInsideTheirParentWithItsOffsetAndScale) {
  UiRect* panel = Element("Panel", {400, 300}, {100, 0, 0});
  panel->GetTransform().SetLocalScale({2, 2, 1});
  UiRect* badge = Element("Badge", {50, 50}, {10, 10, 0}, &panel->GetSceneObject());
  badge->anchorMin = badge->anchorMax = badge->pivot = {0, 0};
  UiRect* fill = Element("Fill", {-20, -20}, Vec3(0), &panel->GetSceneObject());
  fill->anchorMin = {0, 0};
  fill->anchorMax = {1, 1};

  // The pivot moves from (540, 960) to (640, 960), and 400 x 300 doubled is 800 x 600 about it, so
  // the rect starts at (240, 660).
  ExpectRect(panel->ScreenRect(), 240, 660, 800, 600, "panel: twice its size about its moved pivot");
  ExpectRect(badge->ScreenRect(), 260, 680, 100, 100, "badge: offset and size in the panel's doubled units");
  // Sizes are worked out in the panel's own units before its scale applies: (400 - 20) * 2 = 760
  // and (300 - 20) * 2 = 560.
  ExpectRect(fill->ScreenRect(), 260, 680, 760, 560, "fill: the panel's rect inset by 10 units a side");

  // An object without a UiRect groups its children in its parent's rect.
  SceneObject* group = world.CreateObject("Group", &panel->GetTransform());
  // A group without a UiRect adds nothing to the layout, not even this offset, so the badge's rect
  // must come out as before.
  group->GetTransform().SetLocalPosition({500, 500, 0});
  // False keeps the badge's local position of (10, 10). The default would keep its world placement
  // and change the local values that the layout reads.
  badge->GetTransform().SetParent(&group->GetTransform(), false);
  ExpectRect(badge->ScreenRect(), 260, 680, 100, 100, "through a plain group");

  SceneObject* loose = world.CreateObject("Loose");
  EXPECT_EQ(loose->AddComponent<UiRect>()->ScreenRect().size, Vec2(0.0f)) << "under no canvas: no rect";
}

TEST_F(UiTest, ScreenPointsAndWorldPointsConvertToCanvasPositions) {
  SetScreen(540, 960);
  UiRect* label = Element("Label", {200, 80});
  // A unit is half a pixel here, so (100, 700), which is (-170, 220) from the middle of the
  // screen, becomes the local position (-340, 440).
  label->GetTransform().SetLocalPosition(Vec3(canvas->ScreenToCanvasPoint({100, 700}), 0));
  EXPECT_NEAR(label->ScreenRect().Center().x, 100, 1e-3f);
  EXPECT_NEAR(label->ScreenRect().Center().y, 700, 1e-3f);

  UiRect* corner = Element("Corner", {100, 100});
  corner->anchorMin = corner->anchorMax = {1, 0};
  corner->pivot = {0, 1};
  // SetScreenPosition works for any anchor and pivot, unlike ScreenToCanvasPoint, whose result is
  // an offset from the canvas's middle.
  corner->SetScreenPosition({400, 300});
  EXPECT_NEAR(corner->ScreenRect().min.x, 400, 1e-3f) << "the pivot (top-left) lands on the pixel";
  EXPECT_NEAR(corner->ScreenRect().Max().y, 300, 1e-3f);

  // Without a camera the conversion gives zero instead of failing.
  EXPECT_EQ(canvas->CanvasPointFromWorld({1, 2, 3}), Vec2(0.0f)) << "no camera yet";
  SceneObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform().SetPosition({0, 10, -10});
  // From (0, 10, -10) a pitch of 45 degrees looks straight at the origin. The pot lies off that
  // line on both axes, so a swapped or mirrored axis would show.
  cameraObject->GetTransform().SetEuler({45, 0, 0});
  Camera* camera = cameraObject->AddComponent<Camera>();
  const Vec3 pot(2.0f, 0.0f, 1.0f);
  label->GetTransform().SetLocalPosition(Vec3(canvas->CanvasPointFromWorld(pot), 0));
  const Vec3 seen = camera->WorldToScreen(pot);
  EXPECT_NEAR(label->ScreenRect().Center().x, seen.x, 1e-2f) << "a floating text sits over the pot";
  EXPECT_NEAR(label->ScreenRect().Center().y, seen.y, 1e-2f);
}

// ---- hit testing ----

TEST_F(UiTest, HitTestingFindsTheTopmostElementThatTakesTouches) {
  UiButton* low = Button("Low", {400, 400}, {0, 0, 0}, nullptr);
  // Low covers x 340 to 740 and y 760 to 1160, High x 540 to 940 and y 960 to 1360. They share x
  // 540 to 740 and y 960 to 1160, where the overlap is tested.
  UiButton* high = Button("High", {400, 400}, {200, 200, 0}, nullptr);  // a later sibling: on top
  UiRect* sliderRect = Element("Slider", {600, 80}, {0, -600, 0});
  UiSlider* slider = sliderRect->GetSceneObject().AddComponent<UiSlider>();
  UiRect* decoration = Element("Decoration", {200, 200}, {-100, -100, 0});
  decoration->GetSceneObject().AddComponent<UiImage>();
  UiRect* shield = Element("Shield", {300, 100}, {0, 700, 0});
  // A blocking image claims the touch without being a control, so its hit has claimed set and a
  // null element. The two fields have to be read separately.
  shield->GetSceneObject().AddComponent<UiImage>()->blocksTouches = true;

  struct Case {
    Vec2 pixel;
    bool claimed;
    Behaviour* element;
    const char* what;
  };
  const std::vector<Case> cases = {
      {{700, 800}, true, low, "only the low button"},
      {{600, 1000}, true, high, "the overlap: the later sibling"},
      {{900, 1300}, true, high, "only the high button"},
      {{400, 820}, true, low, "a plain image over a button lets it through"},
      {{540, 360}, true, slider, "the slider"},
      {{540, 1660}, true, nullptr, "an image that blocks touches"},
      {{100, 100}, false, nullptr, "nothing there"},
  };
  for (const Case& c : cases) {
    const UiSystem::Hit hit = UiSystem::HitTest(world, c.pixel);
    EXPECT_EQ(hit.claimed, c.claimed) << c.what;
    EXPECT_EQ(hit.element, c.element) << c.what;
  }

  // Switching the upper button off uncovers the one below it; the point does not become empty.
  high->GetSceneObject().SetActive(false);
  EXPECT_EQ(UiSystem::HitTest(world, {600, 1000}).element, low) << "an inactive button is not there";
  // Disabling the canvas takes all its elements out of hit testing, though the low button itself
  // is still active and enabled.
  canvas->SetEnabled(false);
  EXPECT_FALSE(UiSystem::HitTest(world, {700, 800}).claimed) << "nor is a disabled canvas";
}

TEST_F(UiTest, HigherCanvasesLieOnTop) {
  UiButton* below = Button("Below", {400, 400}, Vec3(0), nullptr);
  SceneObject* popupObject = world.CreateObject("Popup");
  auto* popup = popupObject->AddComponent<Canvas>();
  SceneObject* dialog = world.CreateObject("Dialog", &popupObject->GetTransform());
  dialog->AddComponent<UiRect>()->size = {400, 400};
  // The button has no image. Its rect alone is enough to be hit.
  auto* ok = dialog->AddComponent<UiButton>();

  popup->sortOrder = 1;
  EXPECT_EQ(UiSystem::HitTest(world, {540, 960}).element, ok);
  // The popup was created after the fixture's canvas, so this case shows that sortOrder decides
  // ahead of the order of creation.
  popup->sortOrder = -1;
  EXPECT_EQ(UiSystem::HitTest(world, {540, 960}).element, below);
}

// ---- touches ----

TEST_F(UiTest, AButtonTakesTheTouchAndClicksOnceWhenReleasedInside) {
  int clicks = 0;
  UiButton* button = Button("Start", {400, 200}, Vec3(0), &clicks);  // x 340..740, y 860..1060

  // Each Wait puts off what follows by one frame, so the press comes in frame one, the move in
  // frame two and the release in frame three.
  script.Press(540, 960).Wait().Move(560, 980).Wait().Release(560, 980);
  world.Frame(kFrame);
  EXPECT_EQ(Input::TouchCount(), 0) << "the game does not see the touch";
  EXPECT_EQ(Input::ClaimedTouchCount(), 1);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(clicks, 0) << "no click on press";
  FramesUnseenByGame(1);
  EXPECT_EQ(clicks, 0);
  FramesUnseenByGame(1);
  EXPECT_EQ(clicks, 1) << "one click on release";
  EXPECT_FALSE(button->IsPressed());
  FramesUnseenByGame(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.ActivePressCount(), 0);
}

TEST_F(UiTest, ReleasingOutsideTheButtonDoesNotClick) {
  int clicks = 0;
  UiButton* button = Button("Start", {400, 200}, Vec3(0), &clicks);

  // x = 900 is past the button's right edge at 740. The touch stays claimed after leaving, so the
  // game does not get it halfway through.
  script.Press(540, 960).Wait().Move(900, 960).Wait().Release(900, 960);
  world.Frame(kFrame);
  EXPECT_TRUE(button->IsPressed());
  FramesUnseenByGame(1);
  EXPECT_FALSE(button->IsPressed()) << "the pressed look goes when the finger leaves";
  FramesUnseenByGame(3);
  EXPECT_EQ(clicks, 0);

  // Sliding back in before the release still clicks.
  script.Press(540, 960).Wait().Move(900, 960).Wait().Move(600, 960).Wait().Release(600, 960);
  // Four steps take four frames, and the fifth shows that nothing follows the release.
  FramesUnseenByGame(5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ATouchThatBeginsOutsideEveryElementReachesTheGame) {
  int clicks = 0;
  Button("Start", {400, 200}, Vec3(0), &clicks);
  // Who owns a touch is settled where it begins. This one starts on empty screen, so moving onto
  // the button in the second frame and lifting there in the third changes nothing.
  script.Press(100, 100).Wait().Move(540, 960).Wait().Release(540, 960);
  world.Frame(kFrame);
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::ClaimedTouchCount(), 0);
  world.Frame(kFrame);
  world.Frame(kFrame);
  // A released touch is still listed, with phase Ended, in the frame of its release.
  EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Ended);
  EXPECT_EQ(clicks, 0) << "a game touch that ends on a button does not click it";
}

TEST_F(UiTest, AButtonThatTakesNoTouchesLetsThemThroughToTheGame) {
  struct Case {
    const char* what;
    void (*switchOff)(UiButton&);
  };
  const std::vector<Case> cases = {
      {"not interactable", [](UiButton& b) { b.SetInteractable(false); }},
      {"disabled", [](UiButton& b) { b.SetEnabled(false); }},
      {"inactive", [](UiButton& b) { b.GetSceneObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    int clicks = 0;
    // Each case puts a fresh button in the same place, so the tap would click it if the switch had
    // no effect.
    UiButton* button = Button(c.what, {400, 200}, Vec3(0), &clicks);
    c.switchOff(*button);
    script.Tap(540, 960);
    world.Frame(kFrame);
    EXPECT_EQ(Input::TouchCount(), 1) << c.what;
    EXPECT_EQ(Input::ClaimedTouchCount(), 0) << c.what;
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(clicks, 0) << c.what;
    // The button goes before the loop body ends, because its listener holds the address of clicks,
    // and before the next case puts another button in its place.
    world.Destroy(&button->GetSceneObject());
    world.Frame(kFrame);
  }
}

TEST_F(UiTest, AButtonSwitchedOffWhileHeldDoesNotClick) {
  int clicks = 0;
  UiButton* button = Button("Start", {400, 200}, Vec3(0), &clicks);
  script.Press(540, 960).Wait(2).Release(540, 960);
  world.Frame(kFrame);
  // This falls between the press in frame one and the release in frame three. The claim outlasts
  // the switch, so the rest of the touch still stays hidden from the game.
  button->SetInteractable(false);
  FramesUnseenByGame(4);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(UiTest, TwoFingersPressTwoButtonsIndependently) {
  int left = 0, right = 0;
  Button("Left", {300, 300}, {-300, 0, 0}, &left);    // x 90..390
  Button("Right", {300, 300}, {300, 0, 0}, &right);   // x 690..990
  // The last argument tells the fingers apart. Both press in frame one, finger 0 lifts in frame
  // two and finger 1 in frame three, and each press is followed by itself.
  script.Press(200, 960, 0).Press(800, 960, 1).Wait().Release(200, 960, 0).Wait().Release(2000, 960, 1);
  FramesUnseenByGame(4);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0) << "released off screen";
}

TEST_F(UiTest, AClickPlaysTheClickSoundBeforeItsListeners) {
  auto silent = std::make_unique<SilentAudioBackend>();
  // The plain pointer is taken before ownership moves to Audio. It holds until the backend is
  // replaced at the end of the test.
  SilentAudioBackend* audio = silent.get();
  Audio::SetBackend(std::move(silent));
  RegisterSynthClips();
  std::size_t playedBeforeListener = 0;
  UiButton* button = Button("Start", {400, 200}, Vec3(0), nullptr);
  button->playClickSound = true;
  // Records how many clips had been played when the listener ran, so 1 proves that the sound came
  // first.
  button->onClick.AddListener([&] { playedBeforeListener = audio->PlayedClips().size(); });

  script.Tap(540, 960);
  FramesUnseenByGame(3);
  ASSERT_EQ(audio->PlayedClips().size(), 1u);
  EXPECT_EQ(audio->PlayedClips()[0], UiButton::kDefaultClickSound);
  EXPECT_EQ(playedBeforeListener, 1u);

  button->playClickSound = false;
  script.Tap(540, 960);
  FramesUnseenByGame(3);
  EXPECT_EQ(audio->PlayedClips().size(), 1u) << "a silent button";
  Audio::SetBackend(nullptr);
}

TEST_F(UiTest, DraggingASliderSetsItsValueAndRaisesTheChange) {
  // 600 x 80 at the centre: x 240..840; the handle (radius 40) travels from 280 to 800.
  UiRect* rect = Element("Volume", {600, 80});
  UiSlider* slider = rect->GetSceneObject().AddComponent<UiSlider>();
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  // The travel is 800 - 280 = 520 pixels. 540 gives 260 / 520 = 0.5, 2000 would give about 3.3 and
  // is held at 1, and the last move leaves the slider downward, which has no effect on the value.
  script.Press(280, 960).Wait().Move(540, 970).Wait().Move(2000, 960).Wait().Move(540, 100).Wait().Release(540, 100);
  world.Frame(kFrame);
  EXPECT_TRUE(changes.empty()) << "pressed at the left end: the value stays 0";
  EXPECT_TRUE(slider->IsDragged());
  FramesUnseenByGame(1);
  EXPECT_FLOAT_EQ(slider->value, 0.5f) << "the middle of the travel";
  FramesUnseenByGame(1);
  EXPECT_FLOAT_EQ(slider->value, 1.0f) << "dragged past the end";
  FramesUnseenByGame(1);
  EXPECT_FLOAT_EQ(slider->value, 0.5f) << "the drag follows the finger off the slider";
  FramesUnseenByGame(1);
  EXPECT_FALSE(slider->IsDragged());
  // Only real changes are raised: the press at the value it already had and the release add
  // nothing to the list.
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.5f}));

  slider->SetValue(7);
  EXPECT_FLOAT_EQ(slider->value, 1.0f) << "clamped";
  slider->SetValueWithoutNotify(0.25f);
  // SetValue raised the fourth change, from 0.5 to the clamped 1. SetValueWithoutNotify added
  // none.
  EXPECT_EQ(changes.size(), 4u);
}

TEST_F(UiTest, ATapOnTheTrackJumpsTheHandleThere) {
  UiRect* rect = Element("Volume", {600, 80});
  UiSlider* slider = rect->GetSceneObject().AddComponent<UiSlider>();
  // (670 - 280) / 520 = 0.75.
  script.Tap(670, 960);
  FramesUnseenByGame(3);
  EXPECT_FLOAT_EQ(slider->value, 0.75f);
  slider->interactable = false;
  // A tap at the left end would set the value to 0 if the slider took it, so the unchanged 0.75
  // below is a real check.
  script.Tap(280, 960);
  world.Frame(kFrame);
  EXPECT_EQ(Input::TouchCount(), 1) << "a slider that is not interactable takes no touch";
  EXPECT_FLOAT_EQ(slider->value, 0.75f);
}

// ---- registered types and the showroom ----

TEST_F(UiTest, ACopyOfAnElementKeepsItsLayoutAndLook) {
  UiRect* rect = Element("Score", {320, 130}, {260, -680, 0});
  // Differs from the centred default, so a copy that dropped the field would be caught.
  rect->anchorMin = {0, 1};
  auto* text = rect->GetSceneObject().AddComponent<UiText>();
  text->text = "+20";
  text->effect = TextEffect::Outline;
  text->alignment = TextAlign::Right;
  auto* image = rect->GetSceneObject().AddComponent<UiImage>();
  image->shape = UiShape::Heart;
  image->color = {1, 0, 0, 0.5f};

  SceneObject* copy = world.Copy(rect->GetSceneObject(), &canvasObject->GetTransform());
  const auto* copiedRect = copy->GetComponent<UiRect>();
  EXPECT_EQ(copiedRect->size, Vec2(320, 130));
  EXPECT_EQ(copiedRect->anchorMin, Vec2(0, 1));
  EXPECT_EQ(copy->GetComponent<UiText>()->text, "+20");
  EXPECT_EQ(copy->GetComponent<UiText>()->effect, TextEffect::Outline);
  EXPECT_EQ(copy->GetComponent<UiText>()->alignment, TextAlign::Right);
  EXPECT_EQ(copy->GetComponent<UiImage>()->shape, UiShape::Heart);
  EXPECT_EQ(copy->GetComponent<UiImage>()->color, (Color{1, 0, 0, 0.5f}));
}

TEST_F(UiTest, TheShowroomSceneWorksHeadless) {
  RegisterRenderTypes();
  RegisterAudioTypes();
  RegisterSynthClips();
  auto silent = std::make_unique<SilentAudioBackend>();
  SilentAudioBackend* audio = silent.get();
  Audio::SetBackend(std::move(silent));
  const std::filesystem::path previousRoot = ResourceText::Root();
  ResourceText::SetRoot(GREL_RESOURCE_DIR);
  // Removes the fixture's own canvas before the scene brings in its interface. canvas and
  // canvasObject must not be used after this.
  world.Destroy(canvasObject);
  world.Frame(kFrame);
  ASSERT_TRUE(SceneFile::LoadScene(world, "InterfaceShowroom")) << "see the log";
  ResourceText::SetRoot(previousRoot);

  SceneObject* panel = world.FindByName("MenuPanel");
  ASSERT_NE(panel, nullptr);
  world.Frame(kFrame);
  EXPECT_LT(panel->GetTransform().LocalPosition().x, -1000) << "the menu starts off screen";
  // With the frame above this makes 61 frames, just over a second, by which time the slide must
  // have ended exactly at 0.
  for (int i = 0; i < 60; ++i) world.Frame(kFrame);
  EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().x, 0) << "and has slid in";

  SceneObject* score = world.FindByName("FloatingScore");
  ASSERT_NE(score, nullptr);
  auto* scoreText = score->GetComponent<UiText>();
  EXPECT_EQ(scoreText->text, "+20");

  // The slider drives the master volume; the button plays the coin.
  const PixelRect slider = world.FindByName("VolumeSlider")->GetComponent<UiRect>()->ScreenRect();
  const float radius = UiSlider::HandleRadius(slider);
  // Runs the slider's mapping backwards to find the pixel for a value of 0.25. The handle's middle
  // travels between one radius in from each end, so a plain quarter of the width would miss it.
  const float quarter = slider.min.x + radius + 0.25f * (slider.size.x - 2 * radius);
  script.Press(quarter, slider.Center().y).Wait().Release();
  const PixelRect button = world.FindByName("PlayButton")->GetComponent<UiRect>()->ScreenRect();
  // The slider is pressed in frame one and released in frame two, and the tap starts in frame
  // three, so five frames take in both.
  script.Wait().Tap(button.Center().x, button.Center().y);
  FramesUnseenByGame(5);
  EXPECT_NEAR(MasterVolume::Get(), 0.25f, 1e-4f);
  const auto& played = audio->PlayedClips();
  EXPECT_NE(std::find(played.begin(), played.end(), "click"), played.end());
  EXPECT_NE(std::find(played.begin(), played.end(), "coin"), played.end());

  // The score has risen and faded by now, and floats again after its pause.
  float lowestAlpha = 1, highestY = -1e9f;
  // The score floats in a loop, so its state at one given frame says little. Two seconds of frames
  // are sampled for the faintest and the highest moment instead.
  for (int i = 0; i < 120; ++i) {
    world.Frame(kFrame);
    lowestAlpha = std::min(lowestAlpha, scoreText->Alpha());
    highestY = std::max(highestY, score->GetTransform().LocalPosition().y);
  }
  EXPECT_LT(lowestAlpha, 0.05f);
  // A start at -250 and a rise of 140 put the top at -110. One unit of slack is left because
  // frames need not fall exactly on the top.
  EXPECT_NEAR(highestY, -250 + 140, 1.0f);
  EXPECT_NE(world.FindByName("FloatingScore"), nullptr) << "a looping score stays";
  Audio::SetBackend(nullptr);
}

TEST(UiMeshTest, AnArrowPointsAlongItsAngleAndKeepsItsPlace) {
  // The middle is (120, 220) and half the width is 20, the reach expected of the tip.
  const PixelRect rect{{100, 200}, {40, 40}};
  const Vec2 middle = rect.Center();
  struct Case {
    float angle;
    Vec2 way;
  };
  // Angles are in degrees and turn counterclockwise from the right with y upward, so 90 points up
  // and -45 down to the right.
  for (const Case& c : {Case{0, {1, 0}}, Case{90, {0, 1}}, Case{180, {-1, 0}}, Case{-45, {0.7071f, -0.7071f}}}) {
    SCOPED_TRACE("angle " + std::to_string(c.angle));
    UiMesh mesh;
    mesh.AddShape(UiShape::Arrow, rect, 0, {1, 1, 1, 1}, c.angle);
    ASSERT_FALSE(mesh.Vertices().empty());
    // The tip is the point that reaches furthest along the way it points, a half-width out.
    float furthest = -1e9f, furthestBack = -1e9f;
    Vec2 sum(0);
    for (const UiVertex& v : mesh.Vertices()) {
      const Vec2 p = Vec2(v.x, v.y) - middle;
      // The dot product with the unit direction tells how far a vertex reaches that way, and its
      // negative how far it reaches backward. An arrow turned the wrong way round would swap the
      // two.
      furthest = std::max(furthest, glm::dot(p, c.way));
      furthestBack = std::max(furthestBack, -glm::dot(p, c.way));
      sum += p;
    }
    EXPECT_NEAR(furthest, 20, 1.5f);
    EXPECT_LT(furthestBack, 18) << "the back is cut in by the notch's barbs, short of the tip's reach";
    // Turning about the origin instead would throw the arrow far off: at 180 degrees its middle
    // would land at (-120, -220), some 500 pixels away.
    EXPECT_LT(glm::length(sum / float(mesh.Vertices().size())), 20.0f) << "turned about its own middle";
  }
}

TEST(FontLibraryTest, RendersTextIntoCoverageWithoutAWindow) {
  Log::SetEcho(false);
  FontLibrary fonts;
  if (!fonts.Available()) GTEST_SKIP() << "no DejaVu font on this machine";
  TextBitmap one, two, ring, lines;
  ASSERT_TRUE(fonts.Render("+5", 40, true, 0, TextAlign::Center, one));
  ASSERT_TRUE(fonts.Render("+5 +5 +5", 40, true, 0, TextAlign::Center, two));
  ASSERT_TRUE(fonts.Render("+5", 40, true, 3, TextAlign::Center, ring));
  ASSERT_TRUE(fonts.Render("+5\n+5", 40, true, 0, TextAlign::Center, lines));
  EXPECT_GT(one.width, 10);
  EXPECT_GT(two.width, 2 * one.width);
  // Three pixels are added on each of two opposite sides, hence 6 in width and 6 in height.
  EXPECT_EQ(ring.width, one.width + 6) << "the outline is 3 pixels all round";
  EXPECT_EQ(ring.height, one.height + 6);
  EXPECT_GT(lines.height, one.height * 3 / 2);
  int covered = 0;
  // Counts well covered pixels alone, so faint glyph edges would not be enough to pass.
  for (auto c : one.coverage) covered += c > 128;
  EXPECT_GT(covered, 40) << "glyphs are drawn";
  // Empty text and a size of zero are refused with false. Reusing one as the output does no harm
  // here, as its contents have been checked already.
  EXPECT_FALSE(fonts.Render("", 40, false, 0, TextAlign::Left, one));
  EXPECT_FALSE(fonts.Render("x", 0, false, 0, TextAlign::Left, one));
}

// A text too wide for its box is set smaller first, down to its floor; past the floor it
// wraps at its spaces at the largest size whose lines fit; a text that fits is left alone.
// What Fit measures is what Render draws.
TEST(FontLibraryTest, ATextShrinksToItsFloorThenWrapsToStayInItsBox) {
  Log::SetEcho(false);
  FontLibrary fonts;
  if (!fonts.Available()) GTEST_SKIP() << "no DejaVu font on this machine";
  const std::string text = "Beat the trains to the line";
  Vec2 full;
  // The boxes below are shares of this measured size, so the cases don't rest on the exact metrics
  // of the font.
  ASSERT_TRUE(fonts.Measure(text, 40, false, full));
  struct Case {
    const char* what;
    Vec2 box;
    int minSize;
    bool shrunk, wrapped, fits;
  };
  // At 0.8 of the width about 32 pixels would do, above the floor of 20, so the text just shrinks.
  // At 0.45 it would need about 18, below the floor of 36, so it wraps instead and can stay at 40.
  // In the last case even wrapping at the floor is not enough: the fit is still returned, at the
  // floor size, with fits false.
  const Case cases[] = {
      {"room to spare", full + Vec2(10), 20, false, false, true},
      {"a little narrow: smaller, one line", {full.x * 0.8f, full.y * 2}, 20, true, false, true},
      {"far too narrow for the floor: wrapped", {full.x * 0.45f, full.y * 4}, 36, false, true, true},
      {"too narrow and too low even wrapped at the floor", {full.x * 0.3f, full.y}, 30, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TextFit fit = fonts.Fit(text, 40, c.minSize, false, c.box);
    EXPECT_EQ(fit.pixelSize < 40, c.shrunk) << fit.pixelSize;
    EXPECT_GE(fit.pixelSize, c.minSize);
    EXPECT_EQ(fit.text.find('\n') != std::string::npos, c.wrapped) << fit.text;
    EXPECT_EQ(fit.fits, c.fits);
    TextBitmap drawn;
    // Drawn without an outline and with the same flag as in Fit, so that the bitmap must match the
    // measured size exactly.
    ASSERT_TRUE(fonts.Render(fit.text, fit.pixelSize, false, 0, TextAlign::Center, drawn));
    EXPECT_EQ(float(drawn.width), fit.size.x);
    EXPECT_EQ(float(drawn.height), fit.size.y);
    if (c.fits) {
      EXPECT_LE(fit.size.x, c.box.x + 0.5f);
      EXPECT_LE(fit.size.y, c.box.y + 0.5f);
    }
    std::string words = fit.text;
    // Each line break stands where one space was, so turning the breaks back into spaces must give
    // the original text. A split word or an added hyphen would show up here.
    for (char& ch : words)
      if (ch == '\n') ch = ' ';
    EXPECT_EQ(words, text) << "no word lost or split";
  }
}

}  // namespace
}  // namespace grel
