// A run's end drawn through SDL's offscreen driver at 1280 x 720, in each dungeon mode and in the
// race: the frame the character dies in differs from the one before it (the flash, the burst,
// the knight's remains), and then the game-over card comes in showing the run's result, invisible
// at first so that the end is seen before it. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/DieAfter.h"
#include "modes/Game3.h"
#include "platform/data/PersistentStore.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiText.h"
#include "shell/GameOverCard.h"
#include "support/Pictures.h"
#include "support/ShellWorld.h"
#include "tileworld/ImpactMoment.h"

namespace grel {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrame = 1.0 / 60;

double MeanBrightness(const FrameImage& image) {
  double sum = 0;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) sum += test::Brightness(test::ToInts(image.At(x, y)));
  return sum / double((image.height / 4) * (image.width / 4));
}

// The share of pixels (on a coarse grid) that changed visibly between two pictures.
double ChangedShare(const FrameImage& a, const FrameImage& b) {
  int changed = 0, all = 0;
  for (int y = 0; y < a.height; y += 4)
    for (int x = 0; x < a.width; x += 4, ++all)
      changed += test::Distance(test::ToInts(a.At(x, y)), test::ToInts(b.At(x, y))) > 40;
  return double(changed) / all;
}

class DeathPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::OpenOffscreen(kWidth, kHeight, display, renderer);
    if (!display || !renderer) {
      test::CloseOffscreen(display, renderer);
      GTEST_SKIP() << "no GL context can be made here";
    }
    ui = UiRenderer::Create();
    ASSERT_NE(ui, nullptr);
    shell = std::make_unique<test::ShellWorld>();
    World& world = shell->game.world;
    world.AddSystem(renderer);
    renderer->SetOverlay([this](int w, int h) { ui->Draw(shell->game.world, w, h); });
  }
  void TearDown() override {
    if (shell) {
      renderer->SetOverlay(nullptr);
      shell->game.world.RemoveSystem(renderer);
    }
    shell.reset();
    ui.reset();
    test::CloseOffscreen(display, renderer);
  }

  World& TheWorld() { return shell->game.world; }
  // One frame of the app's loop with the --die-after hook; drawn only when asked (the drawing is
  // the slow part here).
  void Step(DieAfter& die, bool draw) {
    die.Step(TheWorld(), kFrame);
    TheWorld().Frame(kFrame, draw);
  }
  FrameImage Drawn() { return display->ReadBackBuffer(); }
  void Save(const FrameImage& image, const std::string& name) {
    image.SavePng((std::filesystem::path(::testing::TempDir()) / (name + ".png")).string());
  }
  // The card has come in when it is drawn over the place where it stands: its own colour there.
  static test::Rgb SeenAtCard(const FrameImage& image, const GameOverCard& card) {
    const PixelRect r = card.GetSceneObject().GetComponent<UiRect>()->ScreenRect();
    return test::ToInts(image.At(int(r.min.x + 30), int(r.Center().y)));
  }

  Display* display = nullptr;
  Renderer* renderer = nullptr;
  std::unique_ptr<UiRenderer> ui;
  std::unique_ptr<test::ShellWorld> shell;
};

struct ModeCase {
  const char* scene;
  const char* resultLabel;  // the object whose text shows the run's result
  const char* result;
  int framesToCard;  // from the death to the card's Show: the mode's own timing, left as it was
};

class DeathPictureModeTest : public DeathPictureTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DeathPictureModeTest, TheDeathIsDrawnWithItsMomentAndThenTheCardComesInWithTheResult) {
  const ModeCase& c = GetParam();
  World& world = TheWorld();
  ASSERT_TRUE(world.LoadSceneNow(c.scene));
  DieAfter die(2.5);
  FrameImage before;
  int drawn = 0;
  for (int frame = 0; frame < 400 && !world.FindComponent<ImpactMoment>(); ++frame) {
    // Drawn only near the end (the drawing is the slow part here), and read back until the death.
    const bool draw = frame >= 140;
    Step(die, draw);
    if (draw && !world.FindComponent<ImpactMoment>()) {
      before = Drawn();
      ++drawn;
    }
  }
  ASSERT_TRUE(die.Struck()) << "the run was ended";
  ImpactMoment* moment = world.FindComponent<ImpactMoment>();
  ASSERT_NE(moment, nullptr) << "the death effect carries its moment";
  ASSERT_GT(drawn, 0) << "a frame before the death was drawn";
  const FrameImage with = Drawn();
  Save(before, std::string(c.scene) + "-before");
  Save(with, std::string(c.scene) + "-death");
  EXPECT_GT(ChangedShare(before, with), 0.3) << "the flash is over the whole screen";
  EXPECT_GT(MeanBrightness(with), MeanBrightness(before) + 120) << "and it is bright";
  EXPECT_TRUE(moment->RemainsShown()) << "the knight's remains are thrown up";
  GameOverCard* card = world.FindComponent<GameOverCard>(true);
  ASSERT_NE(card, nullptr);
  FrameImage prior = with;
  int framesToCard = 0;
  for (; framesToCard < 400 && !card->IsShown(); ++framesToCard) {
    Step(die, true);
    if (!card->IsShown()) prior = Drawn();
  }
  ASSERT_TRUE(card->IsShown());
  EXPECT_EQ(framesToCard, c.framesToCard) << "the moment stretches no timing of the mode";
  const test::Rgb cardColour = test::Bytes(card->GetSceneObject().GetComponent<UiImage>()->color);
  const FrameImage first = Drawn();
  Save(first, std::string(c.scene) + "-panel");
  // Not yet: the end is seen first. Where the card will stand, the picture is still what it was
  // the frame before (darkened by a panel's dim, never lightened towards the card).
  EXPECT_LT(card->Entrance(), 0.05f);
  EXPECT_GE(test::Distance(SeenAtCard(first, *card), cardColour),
            test::Distance(SeenAtCard(prior, *card), cardColour) - 20)
      << test::Show(SeenAtCard(first, *card)) << " after " << test::Show(SeenAtCard(prior, *card));
  for (int i = 0; i < 200 && card->Entrance() < 1; ++i) Step(die, false);
  for (int i = 0; i < 30; ++i) Step(die, i == 29);  // settled (Game3's menu slides for 0.5 s)
  const FrameImage shown = Drawn();
  Save(shown, std::string(c.scene) + "-card");
  SceneObject* label = world.FindByName(c.resultLabel);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<UiText>()->text, c.result);
  EXPECT_LE(test::Distance(SeenAtCard(shown, *card), cardColour), 12)
      << test::Show(SeenAtCard(shown, *card)) << " for " << test::Show(cardColour);
}

// The endless mode's panel 1 s after the knight is gone (noticed the frame after it went), the
// level mode's at once that frame, the floor mode's with the death itself.
INSTANTIATE_TEST_SUITE_P(Modes, DeathPictureModeTest,
                         ::testing::Values(ModeCase{"Game1", "Result", "Distance 0", 61},
                                           ModeCase{"Game2", "Result", "Level 1", 1},
                                           ModeCase{"Game3", "FloorValue", "1", 0}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(DeathPictureTest, TheRaceLossPageOpensOnTheCrashAndThenItsCardShowsTheLevelAndTheBest) {
  World& world = TheWorld();
  PersistentStore::SetInt("Level", 4);
  ASSERT_TRUE(world.LoadSceneNow("GameOver"));
  DieAfter never(1e9);
  Step(never, true);
  const FrameImage crash = Drawn();
  GameOverCard* card = world.FindComponent<GameOverCard>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Entrance(), 0.0f) << "the crash is seen first";
  for (int i = 0; i < 90; ++i) Step(never, i == 89);
  const FrameImage settled = Drawn();
  Save(crash, "GameOver-crash");
  Save(settled, "GameOver-card");
  EXPECT_GT(MeanBrightness(crash), MeanBrightness(settled) + 100) << "a flash, faded by now";
  EXPECT_EQ(card->Entrance(), 1.0f);
  EXPECT_EQ(card->resultText->text, "Level 4");
  EXPECT_EQ(card->bestText->text, "Best 4");
  EXPECT_FALSE(card->IsNewBest()) << "a lost race raises no level";
  EXPECT_FALSE(card->newBestMark);
  const auto* face = card->GetSceneObject().GetComponent<UiImage>();
  EXPECT_LE(test::Distance(SeenAtCard(settled, *card), test::Bytes(face->color)), 40)
      << test::Show(SeenAtCard(settled, *card));
}

}  // namespace
}  // namespace grel
