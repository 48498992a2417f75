// The corner of the dungeon behind the home screen's cards, headless: what it holds once loaded,
// the chosen character's idling and its stillness under reduced motion, the coins' turn, and the
// gaps the groups are stood in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"
#include "shell/Characters.h"
#include "shell/GameSettings.h"
#include "shell/HomeCorner.h"
#include "shell/HomeIdle.h"
#include "support/ShellWorld.h"
#include "tiles/CoinSpin.h"
#include "tiles/FlameFlicker.h"

namespace grel {
namespace {

// Gathers the texts and not just a count, so that a comparison with an empty list prints the
// offending messages when it fails. Warnings are left out.
std::vector<std::string> Errors() {
  std::vector<std::string> errors;
  for (const LogEntry& e : Log::Captured())
    if (e.level == LogLevel::Error) errors.push_back(e.text);
  return errors;
}

// The scene object keeps the name Knight whichever character is chosen, and the figure hangs from
// its HomeIdle. A missing object, component or figure gives null, so callers assert before they
// use the result.
SceneObject* FigureOf(World& world) {
  SceneObject* knight = world.FindByName("Knight");
  auto* idle = knight ? knight->GetComponent<HomeIdle>() : nullptr;
  return idle ? idle->Figure() : nullptr;
}

TEST(HomeCornerTest, TheHomeSceneHoldsTheChosenCharacterATorchAndCoinsAndNothingIsRefused) {
  // The character chosen on the characters page, not always the knight.
  test::ShellWorld shell;
  const int ranger = Characters::IndexOf("Ranger");
  ASSERT_GE(ranger, 0);
  // Ownership and choice are both stored before the scene loads, so whatever dresses the figure
  // finds them already there.
  PersistentStore::SetInt(std::string(Characters::kOwnedKeyPrefix) + "Ranger", 1);
  PersistentStore::SetInt(Characters::kChosenKey, ranger);
  // Cleared after the set-up, so that the check for errors covers only the load and the first
  // three frames.
  Log::ClearCapture();
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(3);
  EXPECT_EQ(Errors(), std::vector<std::string>{});

  SceneObject* figure = FigureOf(world);
  ASSERT_NE(figure, nullptr) << "the character's figure under the knight";
  for (const char* part : {"Body/Helmet", "Body/Plume", "Body/Sword/Blade", "Body/Shield", "Body/Torso"})
    EXPECT_NE(figure->GetTransform().Find(part), nullptr) << part;
  auto* torso = figure->GetTransform().Find("Body/Torso")->GetSceneObject().GetComponent<MeshDrawer>();
  ASSERT_NE(torso, nullptr);
  EXPECT_EQ(torso->material, Material::Named("Moss")) << "dressed as the ranger";

  SceneObject* torch = world.FindByName("TorchSpot");
  ASSERT_NE(torch, nullptr);
  EXPECT_GE(torch->FindAllInChildren<FlameFlicker>().size(), 4u) << "a flame of layers and its light";
  EXPECT_GE(world.FindComponents<CoinSpin>().size(), 2u) << "coins turning";
  EXPECT_NE(world.FindByName("Corner")->GetTransform().Find("FloorSlab"), nullptr) << "the boards' floor";
}

// The head's place and the way the helmet faces, over `seconds`.
struct Track {
  float moved = 0;   // farthest the head went from where it was first, world units
  float turned = 0;  // most the helmet turned from how it faced first, degrees
};
// Compares every frame with the first pose and keeps the largest difference, so a hop that lands
// where it began still counts. Eight seconds are 480 frames at 60 a second. Place is read from the
// head and direction from the helmet.
Track Follow(test::ShellWorld& shell, SceneObject& figure, float seconds) {
  Transform* head = figure.GetTransform().Find("Body/Head");
  Transform* helmet = figure.GetTransform().Find("Body/Helmet");
  const Vec3 firstAt = head->Position(), firstFacing = helmet->Forward();
  Track track;
  for (int frame = 0; frame < int(seconds * 60); ++frame) {
    shell.game.Run(1);
    track.moved = std::max(track.moved, glm::length(head->Position() - firstAt));
    // Rounding can carry the dot product of two unit vectors just past 1, where acos gives NaN.
    // std::max below would then keep its old value and the frame would be lost without a word.
    const float cosine = std::clamp(glm::dot(helmet->Forward(), firstFacing), -1.0f, 1.0f);
    track.turned = std::max(track.turned, std::acos(cosine) * math::kRad2Deg);
  }
  return track;
}

TEST(HomeCornerTest, TheCharacterIdlesAndStandsStillUnderReducedMotion) {
  struct Case {
    const char* name;
    bool reducedFromTheStart;
    bool reducedAfterAWhile;
  };
  // The first case proves that there is motion to suppress; without it the two still cases would
  // also pass for a figure that never moves.
  for (const Case& c : {Case{"as it likes", false, false}, Case{"reduced from the start", true, false},
                        Case{"reduced while it idles", false, true}}) {
    SCOPED_TRACE(c.name);
    test::ShellWorld shell;
    GameSettings::SetReducedMotion(c.reducedFromTheStart);  // the home screen applies the settings
    World& world = shell.game.world;
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    shell.game.Run(2);
    SceneObject* figure = FigureOf(world);
    ASSERT_NE(figure, nullptr);
    // Scales the bound for the hop below: 0.6 * 1.85 * 0.7 is about 0.78, so at scale 1 the head
    // must travel more than 0.78 units, seven tenths of the full hop.
    const float scale = world.FindByName("Hero")->GetTransform().LocalScale().x;
    if (c.reducedAfterAWhile) {
      // 257 frames, a little over four seconds at 60 a second, so the switch comes while the
      // idling is under way.
      shell.game.Run(4 * 60 + 17);
      GameSettings::SetReducedMotion(true);
      // One frame passes before Follow takes its first pose, so a jump back to the resting pose is
      // not counted as movement.
      shell.game.Run(1);
    }
    const Track track = Follow(shell, *figure, 8);
    if (c.reducedFromTheStart || c.reducedAfterAWhile) {
      EXPECT_LT(track.moved, 1e-4f);
      // The float next below 1 already has an acos of about 0.02 degrees, so this holds only while
      // the cosine comes out as exactly 1 after the clamp.
      EXPECT_LT(track.turned, 0.01f);
    } else {
      // The game's hop is 0.6 high on a figure drawn 1.85 times its size.
      EXPECT_GT(track.moved, 0.6f * 1.85f * scale * 0.7f) << "it hops";
      EXPECT_GT(track.turned, 20.0f) << "it looks round";
    }
  }
}

TEST(HomeCornerTest, CoinsTurnButNeverShowTheCameraAnEdge) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(2);
  const Camera* camera = Camera::PrimaryOf(world);
  ASSERT_NE(camera, nullptr);
  std::vector<Transform*> discs;
  // The spin sits on the coin and the face is judged on its Disc child. A coin without one is left
  // out here, which is why the number of discs is asserted next.
  for (CoinSpin* spin : world.FindComponents<CoinSpin>())
    if (Transform* disc = spin->GetTransform().Find("Disc")) discs.push_back(disc);
  ASSERT_GE(discs.size(), 2u);
  // Each starts at the opposite end of the range from 0 (edge-on) to 1 (full face), so that the
  // first frames replace both.
  std::vector<float> leastFacing(discs.size(), 1), mostFacing(discs.size(), 0);
  for (int frame = 0; frame < 3 * 60; ++frame) {
    shell.game.Run(1);
    for (std::size_t i = 0; i < discs.size(); ++i) {
      // A disc's face looks along its own up (the cylinder's axis).
      const Vec3 face = discs[i]->Rotation() * Vec3(0, 1, 0);
      const Vec3 toCamera = glm::normalize(camera->GetTransform().Position() - discs[i]->Position());
      // The sign is dropped because either side of the coin may face the camera.
      const float facing = std::abs(glm::dot(face, toCamera));
      leastFacing[i] = std::min(leastFacing[i], facing);
      mostFacing[i] = std::max(mostFacing[i], facing);
    }
  }
  for (std::size_t i = 0; i < discs.size(); ++i) {
    SCOPED_TRACE(discs[i]->GetSceneObject().Name() + " " + std::to_string(i));
    EXPECT_GT(leastFacing[i], 0.4f) << "never nearer edge-on than about 66 degrees";
    // acos falls as its argument rises, so the least facing gives the larger angle. Facings of 0.5
    // and 0.9 are 60 and about 26 degrees, a swing of 34, which passes.
    EXPECT_GT(std::acos(leastFacing[i]) - std::acos(mostFacing[i]), 20 * math::kDeg2Rad) << "and it turns";
  }
}

TEST(HomeCornerTest, AScreenTurnedUprightFindsTheCharacterANewGap) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(2);
  auto* corner = world.FindByName("Corner")->GetComponent<HomeCorner>();
  Transform& hero = world.FindByName("Hero")->GetTransform();
  // A copy, since hero is a reference and its position changes with the new screen size.
  const Vec3 wide = hero.Position();
  Screen::SetSize(1080, 2400);
  shell.game.Run(1);
  EXPECT_GT(glm::length(hero.Position() - wide), 1.0f) << "moved";
  const Vec3 torso = Camera::PrimaryOf(world)->WorldToScreen(
      FigureOf(world)->GetTransform().Find("Body/Torso")->Position());
  // Checked before the covers: a point off the screen lies under no card and would pass the loop
  // below for the wrong reason.
  EXPECT_TRUE(torso.x >= 0 && torso.x < 1080 && torso.y >= 0 && torso.y < 2400);
  for (const Ref<UiRect>& cover : corner->cover)
    EXPECT_FALSE(cover->ContainsScreenPoint({torso.x, torso.y})) << cover->GetSceneObject().Name();
}

TEST(HomeCornerTest, AFloorTooLargeIsCutDownWithAWarningInsteadOfHoldingTheGame) {
  test::GameWorld game;
  Log::ClearCapture();
  SceneObject* slab = TemplateStore::Load("Templates/Dungeon/FloorSlab");
  ASSERT_NE(slab, nullptr);
  SceneObject* object = game.world.CreateObject("Corner");
  object->SetActive(false);  // made once its fields are set, as a scene makes it
  auto* corner = object->AddComponent<HomeCorner>();
  corner->floorTile = slab;
  corner->columns = 1 << 20;
  corner->rows = 3;
  object->SetActive(true);
  game.Run(1);
  EXPECT_EQ(corner->columns, 64);
  // The cut is written back to the field, and 64 * 3 = 192 children show one slab for each cell,
  // with the three rows left as they were set.
  EXPECT_EQ(object->GetTransform().ChildCount(), 64 * 3);
  const auto& log = Log::Captured();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const LogEntry& e) {
    return e.level == LogLevel::Warning && e.text.find("HomeCorner") != std::string::npos;
  }));
}

TEST(HomeCornerTest, GapsAreTheEmptyRectanglesBetweenTheCovers) {
  // A 100 x 60 screen with a bar across its middle and a block in its top right corner.
  const std::vector<PixelRect> covers{{{0, 25}, {100, 10}}, {{70, 45}, {30, 15}}};
  // Rectangles are a corner and a size: the bar fills y 25 to 35, and the block x 70 to 100 and y
  // 45 to 60.
  const std::vector<PixelRect> gaps = HomeCorner::Gaps({100, 60}, covers);
  ASSERT_FALSE(gaps.empty());
  // Exact comparison works because the expected edges are whole numbers taken straight from the
  // covers and the screen.
  auto has = [&](PixelRect r) {
    return std::any_of(gaps.begin(), gaps.end(), [&](const PixelRect& g) {
      return g.min == r.min && g.size == r.size;
    });
  };
  EXPECT_TRUE(has({{0, 0}, {100, 25}})) << "the whole band below the bar";
  EXPECT_TRUE(has({{0, 35}, {70, 25}})) << "above it, left of the block";
  // This gap and the one before share x 0 to 70, y 35 to 45. Gaps may overlap, each reaching as
  // far as the covers let it.
  EXPECT_TRUE(has({{0, 35}, {100, 10}})) << "above it, under the block";
  EXPECT_FALSE(has({{0, 0}, {100, 60}}));
  for (const PixelRect& g : gaps)
    for (const PixelRect& c : covers) {
      // Being clear along one axis is enough, and touching edges count as clear: the gap that
      // starts at y 35 rests on the bar that ends there.
      const bool apart = g.Max().x <= c.min.x || c.Max().x <= g.min.x || g.Max().y <= c.min.y || c.Max().y <= g.min.y;
      EXPECT_TRUE(apart) << "a gap at " << g.min.x << "," << g.min.y << " size " << g.size.x << "x" << g.size.y;
    }
}

}  // namespace
}  // namespace grel
