// What a player sees of the dungeon's own look, drawn through SDL's offscreen driver at the two
// screen shapes the game is checked at (1280 x 720 and a wide phone's 2400 x 1080), and checked
// for robust facts: a coin shows a face all through its swing, the goal's arrow sits at the edge
// the goal lies beyond, the Sandbox's corners sink into darkness, a lit fire warms the floor
// around it, the knight's face shows where it faces, the wanderer's hood comes to a point.
// Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include "support/Pictures.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRenderer.h"
#include "support/GameWorld.h"
#include "support/DungeonCamera.h"
#include "tiles/GoalPointer.h"

namespace grel {
namespace {

using test::Brightness;
using test::Rgb;
using test::Show;
using test::ToInts;

struct ScreenSize {
  int width, height;
};
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// A box of the pixels that pass a test, and how many passed.
struct Found {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
  int Width() const { return count ? maxX - minX + 1 : 0; }
  int Height() const { return count ? maxY - minY + 1 : 0; }
  float CenterX() const { return 0.5f * float(minX + maxX); }
  float CenterY() const { return 0.5f * float(minY + maxY); }
};
template <class Test>
Found FindPixels(const FrameImage& image, Test test, int x0 = 0, int x1 = -1, int y0 = 0, int y1 = -1) {
  Found f;
  if (x1 < 0) x1 = image.width;
  if (y1 < 0) y1 = image.height;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (test(ToInts(image.At(x, y)))) {
        f.minX = std::min(f.minX, x);
        f.maxX = std::max(f.maxX, x);
        f.minY = std::min(f.minY, y);
        f.maxY = std::max(f.maxY, y);
        ++f.count;
      }
  return f;
}
bool IsGold(Rgb c) { return c.r > 150 && c.g > 90 && c.r - c.b > 90; }
// The arrow's face: a strong green, far from the dungeon's stone and the dark.
bool IsArrowGreen(Rgb c) { return c.g > 150 && c.g - c.r > 70 && c.g - c.b > 40; }

class LookPictureTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    game = std::make_unique<test::GameWorld>();
    test::OpenOffscreen(GetParam().width, GetParam().height, display, renderer);
    if (!display) GTEST_SKIP() << "no GL context can be made here";
    ASSERT_NE(renderer, nullptr) << "a GL context but no renderer: see the log";
    ui = UiRenderer::Create();
    ASSERT_NE(ui, nullptr);
    Screen::SetSize(display->DrawableWidth(), display->DrawableHeight());
    game->world.AddSystem(renderer);
    renderer->SetOverlay([this](int w, int h) { ui->Draw(game->world, w, h); });
  }
  void TearDown() override {
    if (renderer) {
      renderer->SetOverlay(nullptr);
      game->world.RemoveSystem(renderer);
    }
    game.reset();
    ui.reset();
    test::CloseOffscreen(display, renderer);
  }

  // The dungeon's camera: looking down at about 55 degrees, +z to the screen's right; it sees the
  // ground at x = 6, z = 0 in the middle of the screen.
  Camera& AddDungeonCamera() {
    Camera* camera = &test::AddDungeonCamera(game->world);
    camera->backgroundColor = {0.05f, 0.04f, 0.07f, 1};
    game->world.CreateObject("Sun")->AddComponent<Light>()->GetTransform().SetEuler({52, -35, 0});
    return *camera;
  }
  SceneObject* Place(const char* templatePath, const Vec3& at) {
    SceneObject* t = TemplateStore::Load(templatePath);
    EXPECT_NE(t, nullptr) << templatePath;
    return t ? game->world.Copy(*t, at, math::Identity()) : nullptr;
  }
  FrameImage Draw(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      game->world.Frame(1.0 / 60);
      if (i + 1 < frames) display->Present();
    }
    return display->ReadBackBuffer();
  }

  std::unique_ptr<test::GameWorld> game;
  Display* display = nullptr;
  Renderer* renderer = nullptr;
  std::unique_ptr<UiRenderer> ui;
};

TEST_P(LookPictureTest, ACoinShowsAFaceThroughoutItsSwingAndMoves) {
  AddDungeonCamera();
  ASSERT_NE(Place("Templates/Tiles/CoinModel", {6, 0, 0}), nullptr);
  Draw();
  // Only round the coin's place, which is the middle of the screen.
  const int w = GetParam().width, h = GetParam().height;
  const int x0 = w / 2 - h / 5, x1 = w / 2 + h / 5, y0 = h / 2 - h / 5, y1 = h / 2 + h / 3;
  float narrowest = 1e9f, widest = 0;
  float lowest = 1e9f, highest = -1e9f;
  // A second and a half: longer than a swing there and back.
  for (int frame = 0; frame < 90; ++frame) {
    const Found coin = FindPixels(Draw(), IsGold, x0, x1, y0, y1);
    ASSERT_GT(coin.count, 0) << "frame " << frame << ": the coin is out of sight";
    const float ratio = float(coin.Width()) / float(coin.Height());
    narrowest = std::min(narrowest, ratio);
    widest = std::max(widest, ratio);
    lowest = std::min(lowest, coin.CenterY());
    highest = std::max(highest, coin.CenterY());
  }
  EXPECT_GT(narrowest, 0.5f) << "never edge-on: at its narrowest at least half as wide as it is high";
  EXPECT_GT(widest - narrowest, 0.2f) << "and it turns";
  EXPECT_GT(highest - lowest, 0.004f * float(GetParam().height)) << "and it bobs";
}

TEST_P(LookPictureTest, TheGoalsArrowSitsAtTheEdgeTheGoalLiesBeyondAndGoesWhenTheGoalShows) {
  AddDungeonCamera();
  SceneObject* canvasObject = game->world.CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->referenceWidth = 1920;
  canvas->referenceHeight = 1080;
  SceneObject* pointerTemplate = TemplateStore::Load("Templates/Interface/GoalPointer");
  ASSERT_NE(pointerTemplate, nullptr);
  auto* pointer = game->world.Copy(*pointerTemplate, &canvasObject->GetTransform())->GetComponent<GoalPointer>();
  ASSERT_NE(pointer, nullptr);
  SceneObject* goal = Place("Templates/Tiles/GoalModel", {6, 0, 60});
  ASSERT_NE(goal, nullptr);
  const int w = GetParam().width, h = GetParam().height;
  const int band = w / 8;  // the strip along each side edge where an arrow may sit

  struct Case {
    const char* where;
    Vec3 goalAt;
    bool right;
  };
  for (const Case& c : {Case{"off to the right", {6, 0, 60}, true}, Case{"off to the left", {6, 0, -60}, false}}) {
    SCOPED_TRACE(c.where);
    goal->GetTransform().SetPosition(c.goalAt);
    const FrameImage image = Draw(2);
    ASSERT_TRUE(pointer->Showing());
    const Found near = FindPixels(image, IsArrowGreen, c.right ? w - band : 0, c.right ? w : band);
    const Found far = FindPixels(image, IsArrowGreen, c.right ? 0 : w / 2, c.right ? w / 2 : w);
    EXPECT_GT(near.count, 40) << "the arrow at that edge";
    EXPECT_EQ(far.count, 0) << "and nothing like it on the other half";
    EXPECT_NEAR(near.CenterY(), 0.5f * float(h), 0.15f * float(h)) << "level with the goal's row, mid-screen";
    const float heading = pointer->Heading();
    EXPECT_NEAR(std::cos(heading * math::kDeg2Rad), c.right ? 1.0f : -1.0f, 0.1f) << "pointing out " << heading;
    // The tip is the arrow's end nearest the edge: its green reaches further out than in.
    const float tipSide = c.right ? float(near.maxX) - near.CenterX() : near.CenterX() - float(near.minX);
    EXPECT_GT(tipSide, 0.0f);
  }

  goal->GetTransform().SetPosition({6, 0, 0});
  const FrameImage onScreen = Draw(2);
  EXPECT_FALSE(pointer->Showing()) << "the goal in sight needs no arrow";
  EXPECT_EQ(FindPixels(onScreen, IsArrowGreen, 0, band).count + FindPixels(onScreen, IsArrowGreen, w - band, w).count, 0);
}

TEST_P(LookPictureTest, TheSandboxSitsInTheDungeonsDarknessWithItsCornersDimmed) {
  ASSERT_TRUE(SceneFile::LoadScene(game->world, "Sandbox")) << "see the log";
  Camera* camera = Camera::Primary();
  ASSERT_NE(camera, nullptr);
  ASSERT_GT(camera->vignette, 0.0f);
  const FrameImage dimmed = Draw(3);
  const int w = GetParam().width, h = GetParam().height;
  for (auto [x, y] : {std::pair{2, h - 3}, {w - 3, h - 3}}) {
    const Rgb corner = ToInts(dimmed.At(x, y));
    EXPECT_LT(Brightness(corner), 3 * 30) << "dark, not flat grey: " << Show(corner);
  }
  const float vignette = camera->vignette;
  camera->vignette = 0;
  const FrameImage plain = Draw();
  camera->vignette = vignette;
  // The board reaches the lower corners: there the vignette shows.
  const Rgb lowDimmed = ToInts(dimmed.At(4, 4)), lowPlain = ToInts(plain.At(4, 4));
  EXPECT_LT(Brightness(lowDimmed) * 10, Brightness(lowPlain) * 8) << Show(lowDimmed) << " against " << Show(lowPlain);
  const Rgb midDimmed = ToInts(dimmed.At(w / 2, h / 2)), midPlain = ToInts(plain.At(w / 2, h / 2));
  EXPECT_LE(test::Distance(midDimmed, midPlain), 6) << "the middle as it was";
}

// A lit fire throws its light on the floor of the cells around it: the cell beside it is warmer
// and brighter with the flame up than with it out.
TEST_P(LookPictureTest, ALitFireWarmsTheFloorOfTheCellsAroundIt) {
  Camera& camera = AddDungeonCamera();
  SceneObject* fire = Place("Templates/Tiles/FireModel", {6, 0, 0});
  ASSERT_NE(fire, nullptr);
  for (const Vec3& at : {Vec3(6, 0, 2), Vec3(6, 0, -2), Vec3(4, 0, 0), Vec3(8, 0, 0), Vec3(6, 0, 6)})
    ASSERT_NE(Place("Templates/Tiles/GroundModel", at), nullptr);
  Transform* flame = fire->GetTransform().Find("Fire");
  ASSERT_NE(flame, nullptr);
  auto pixelAt = [&](const FrameImage& image, const Vec3& world) {
    const Vec3 s = camera.WorldToScreen(world);
    return ToInts(image.At(int(s.x), int(s.y)));
  };
  // Off the flame's own shape on screen: the far half of the cell beside it, and a cell two away.
  const Vec3 beside(6.3f, 0.05f, 2.5f), away(6, 0.05f, 6);
  flame->GetSceneObject().SetActive(false);
  const FrameImage out = Draw(2);
  flame->GetSceneObject().SetActive(true);
  const FrameImage lit = Draw(20);
  const Rgb besideOut = pixelAt(out, beside), besideLit = pixelAt(lit, beside);
  EXPECT_GT(Brightness(besideLit), Brightness(besideOut) + 15) << Show(besideLit) << " against " << Show(besideOut);
  EXPECT_GT(besideLit.r - besideLit.b, besideOut.r - besideOut.b + 8) << "warmer: " << Show(besideLit);
  EXPECT_LE(test::Distance(pixelAt(lit, away), pixelAt(out, away)), 12) << "while the light fades out within a cell";
}

// The knight's face shows on the side it faces: turned to the screen's right (+z) its cream face
// is right of its middle, turned left it is left of it; and it stands tall enough to read.
TEST_P(LookPictureTest, TheKnightsFaceShowsOnTheSideItFaces) {
  Camera& camera = AddDungeonCamera();
  SceneObject* knight = Place("Templates/Characters/Player", {6, 1, 0});
  ASSERT_NE(knight, nullptr);
  auto isFace = [](Rgb c) { return c.r > 170 && c.g > 150 && c.b > 120 && c.r - c.b > 8 && c.r - c.b < 70; };
  auto isKnight = [](Rgb c) { return Brightness(c) > 3 * 40; };
  // A cell's depth on screen, from row to row.
  const float row = std::fabs(camera.WorldToScreen({4, 0, 0}).y - camera.WorldToScreen({6, 0, 0}).y);
  struct Case {
    const char* facing;
    float yaw;
    int side;  // +1: the face right of the middle
  };
  for (const Case& c : {Case{"right", 0, 1}, Case{"left", 180, -1}}) {
    SCOPED_TRACE(c.facing);
    knight->GetTransform().SetEuler({0, c.yaw, 0});
    const FrameImage image = Draw(3);
    const Found body = FindPixels(image, isKnight), face = FindPixels(image, isFace);
    ASSERT_GT(body.count, 0);
    ASSERT_GT(face.count, 20) << "the face is in sight";
    EXPECT_GT(float(c.side) * (face.CenterX() - body.CenterX()), 0.04f * float(body.Width()))
        << "face at " << face.CenterX() << ", body from " << body.minX << " to " << body.maxX;
    EXPECT_GT(float(body.Height()), row) << "big enough to read: taller than a cell is deep";
  }
}

// The hooded wanderer reads by its shape, not only its colour: a tall silhouette rising from its
// robe's hem to the narrow point of its hood.
TEST_P(LookPictureTest, TheWanderersSilhouetteRisesToThePointOfItsHood) {
  AddDungeonCamera();
  SceneObject* wanderer = Place("Templates/Characters/Wanderer", {6, 1, 0});
  ASSERT_NE(wanderer, nullptr);
  // Facing the eye; its robe and hood are the teal of the picture (the yoke and lanterns are not).
  wanderer->GetTransform().SetEuler({0, 90, 0});
  const FrameImage image = Draw(3);
  auto isFigure = [](Rgb c) { return c.g > c.r + 25 && c.b > c.r + 15 && c.g > 50; };
  const Found all = FindPixels(image, isFigure);
  ASSERT_GT(all.count, 100);
  // The width of the figure over a band of its height, from its top (0) to its foot (1).
  auto widthIn = [&](float from, float to) {
    const int y0 = all.maxY - int(to * float(all.Height())), y1 = all.maxY - int(from * float(all.Height()));
    return FindPixels(image, isFigure, 0, image.width, std::max(0, y0), y1 + 1).Width();
  };
  const int peak = widthIn(0, 0.12f), hem = widthIn(0.85f, 1.0f);
  EXPECT_LT(float(peak), 0.45f * float(hem)) << "a point on top: " << peak << " px against a hem of " << hem;
  EXPECT_GT(all.Height(), all.Width()) << "taller than wide";
}

INSTANTIATE_TEST_SUITE_P(Screens, LookPictureTest, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace grel
