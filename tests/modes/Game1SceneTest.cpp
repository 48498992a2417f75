#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <fstream>

#include "modes/Game1.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/GameWorld.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/ImpactMoment.h"

namespace grel {
namespace {

namespace fs = std::filesystem;

// The game's resources with a pattern folder of the test's own, so that the run below plays the
// same whatever the game's pattern set holds: the knight starts at the near end of a row that
// has a coin on it, the next pattern has a pot and then a hole on that row.
class Game1SceneTest : public ::testing::Test {
 protected:
  Game1SceneTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "grel-game1-" + std::string(info->name());
    std::replace(name.begin(), name.end(), '/', '_');
    root = fs::temp_directory_path() / name;
    fs::remove_all(root);
    fs::copy(GREL_RESOURCE_DIR, root, fs::copy_options::recursive);
    fs::remove_all(root / "Patterns");
    fs::create_directories(root / "Patterns");
    Write("Patterns/Start.yaml", Pattern("Start", 7, "#######", "#o####S"));
    Write("Patterns/Easy.yaml", Pattern("Easy", 7, "#######", "#.#P###"));
    Write("Patterns/Connector.yaml", Pattern("Connector", 3, "###", "###"));
    ResourceText::SetRoot(root);
    TemplateStore::Clear();
  }
  ~Game1SceneTest() override {
    TemplateStore::Clear();
    ResourceText::SetRoot(GREL_RESOURCE_DIR);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Seven lines of `plain`, the middle one `middle` (the shared legend's S is the start mark).
  static std::string Pattern(const std::string& type, int gridZ, const std::string& plain, const std::string& middle) {
    std::string text = "pattern:\n  type: " + type + "\n  gridZ: " + std::to_string(gridZ) +
                       "\n  bottomEntrances: [0, 1, 2, 3, 4, 5, 6]\n  topEntrances: [0, 1, 2, 3, 4, 5, 6]\ngrid: |\n";
    for (int line = 0; line < 7; ++line) text += "  " + (line == 3 ? middle : plain) + "\n";
    return text;
  }
  void Write(const std::string& path, const std::string& text) const { std::ofstream(root / path) << text; }

  Vec2 CentreOf(const char* name) {
    SceneObject* o = game.world.FindByName(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<UiRect>()->ScreenRect().Center() : Vec2(0);
  }
  void SwipeLeft() {
    game.script.Swipe({700, 360}, {560, 360}, 2);
    game.script.Wait(5);
  }
  Game1* Mode() { return game.world.FindComponent<Game1>(); }
  // Runs frames until `done` holds, at most `limit`; whether it came to hold.
  template <class F>
  bool RunUntil(F done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) game.Run(1);
    return done();
  }

  fs::path root;
  test::GameWorld game{11};
};

TEST_F(Game1SceneTest, StartSwipesADeathThePanelAndARestartPlayFromTheSceneFile) {
  ASSERT_TRUE(game.world.LoadSceneNow("Game1"));
  game.Run(60);
  Game1* mode = Mode();
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(mode->ActiveCharacter(), nullptr);
  SceneObject* panel = game.world.FindByName("GameOverPanel");
  EXPECT_EQ(panel, nullptr) << "hidden until the run ends";
  EXPECT_GE(mode->DistanceAhead(), 80.0f) << "the board is laid ahead";
  game.Run(120);
  EXPECT_FALSE(mode->GameStarted());
  EXPECT_EQ(mode->Score(), 0) << "nothing counts before the start";

  Vec2 start = CentreOf("StartButton");
  game.script.Tap(start.x, start.y);
  game.script.Wait(3);
  SwipeLeft();
  game.Run(20);
  ASSERT_TRUE(mode->GameStarted());
  ASSERT_TRUE(RunUntil([] { return Log::Contains("Pot smashed"); }, 240)) << "walked on over the coin into the pot";
  EXPECT_TRUE(Log::Contains("Coin picked up"));
  game.Run(20);
  EXPECT_EQ(mode->Gold(), 25);
  EXPECT_EQ(mode->goldText->text, "25");
  // The start panel slid away and was put away: nothing waits beside the canvas.
  for (const char* gone : {"StartButton", "Hint"}) EXPECT_EQ(game.world.FindByName(gone), nullptr) << gone;
  EXPECT_GT(mode->Score(), 5);
  EXPECT_EQ(mode->scoreText->text, std::to_string(mode->Score()));
  SwipeLeft();  // on over the pot's cell, into the hole
  game.Run(60);
  EXPECT_FALSE(mode->IsGameOver()) << "still falling";

  ASSERT_TRUE(RunUntil([] { return Log::Contains("Player Dead"); }, 400)) << "the fall ends in the character's death";
  EXPECT_FALSE(mode->IsGameOver()) << "noticed on the next frame";
  game.Run(2);
  EXPECT_TRUE(mode->IsGameOver());
  game.Run(50);
  EXPECT_EQ(game.world.FindByName("GameOverPanel"), nullptr) << "the panel waits for its delay";
  game.Run(20);
  ASSERT_NE(game.world.FindByName("GameOverPanel"), nullptr);
  EXPECT_EQ(game.world.FindByName("PauseButton"), nullptr);
  const int score = mode->Score();
  EXPECT_GT(score, 8);

  game.Run(40);  // the card slides in
  Ref<Game1> first(mode);
  Vec2 restart = CentreOf("RestartButton");
  game.script.Tap(restart.x, restart.y);
  game.Run(4);
  Game1* again = Mode();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(first) << "the scene was loaded afresh";
  EXPECT_EQ(game.world.ActiveSceneName(), "Game1");
  game.Run(30);
  EXPECT_FALSE(again->GameStarted());
  EXPECT_EQ(again->Score(), 0);
  EXPECT_EQ(again->Gold(), 0);
  EXPECT_EQ(game.world.FindByName("GameOverPanel"), nullptr);
  ASSERT_NE(again->ActiveCharacter(), nullptr);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(Log::Contains("", LogLevel::Error));
}

// Left behind by the view, the run ends at once (the panel that frame) and with its moment: a
// flash and a shake over the board as the card comes in.
TEST_F(Game1SceneTest, AKnightLeftBehindEndsTheRunAtOnceWithItsMoment) {
  ASSERT_TRUE(game.world.LoadSceneNow("Game1"));
  game.Run(60);
  Game1* mode = Mode();
  ASSERT_NE(mode, nullptr);
  const Vec2 start = CentreOf("StartButton");
  game.script.Tap(start.x, start.y);
  ASSERT_TRUE(RunUntil([&] { return mode->IsGameOver(); }, 1500)) << "the view moves on without the knight";
  ASSERT_NE(mode->ActiveCharacter(), nullptr) << "left behind, not dead";
  EXPECT_NE(game.world.FindByName("GameOverPanel"), nullptr) << "the panel at once";
  ImpactMoment* moment = game.world.FindComponent<ImpactMoment>();
  ASSERT_NE(moment, nullptr);
  game.Run(1);
  EXPECT_GT(moment->FlashLevel(), 0.0f);
  EXPECT_GT(glm::length(moment->ShakeOffset()), 0.0f);
}

struct ScreenCase {
  const char* name;
  int width, height;
};

class Game1LayoutTest : public Game1SceneTest, public ::testing::WithParamInterface<ScreenCase> {};

// On a desktop window and on a long phone: every control and counter is on the screen and clear of
// the others, and every row of the board is in view, below the counters and the title, so that the
// knight is never hidden and never leaves the view by its top edge on the board.
TEST_P(Game1LayoutTest, CountersAndButtonsFitAndLeaveEveryRowOfTheBoardInView) {
  const ScreenCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  Input::SetScreenSize(c.width, c.height);
  ASSERT_TRUE(game.world.LoadSceneNow("Game1"));
  game.Run(60);
  const Vec2 screen(float(c.width), float(c.height));
  const char* names[] = {"Distance", "Gold", "PauseButton", "Title", "Hint", "StartButton"};
  std::vector<PixelRect> rects;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    SceneObject* o = game.world.FindByName(name);
    ASSERT_NE(o, nullptr);
    PixelRect r = o->GetComponent<UiRect>()->ScreenRect();
    EXPECT_GE(r.min.x, 0);
    EXPECT_GE(r.min.y, 0);
    EXPECT_LE(r.Max().x, screen.x);
    EXPECT_LE(r.Max().y, screen.y);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const bool apart = r.Max().x <= rects[i].min.x || rects[i].Max().x <= r.min.x || r.Max().y <= rects[i].min.y ||
                         rects[i].Max().y <= r.min.y;
      EXPECT_TRUE(apart) << "overlaps " << names[i];
    }
    rects.push_back(r);
  }
  Camera* camera = Camera::Primary();
  ASSERT_NE(camera, nullptr);
  Game1* mode = Mode();
  ASSERT_NE(mode->ActiveCharacter(), nullptr);
  const float z = mode->ActiveCharacter()->Position().z;
  const float lowestTop = std::min({rects[0].min.y, rects[1].min.y, rects[3].min.y, rects[4].min.y});
  const float start = rects[5].Max().y;
  for (int across = 0; across < PatternSettings::gridX; ++across) {
    SCOPED_TRACE("row " + std::to_string(across));
    const float x = (across - PatternSettings::gridX / 2) * PatternSettings::tiledSize;
    const Vec3 head = camera->WorldToScreen({x, PatternSettings::playerYOffset + 1.2f, z});
    const Vec3 feet = camera->WorldToScreen({x, 0, z});
    EXPECT_LT(head.y, lowestTop) << "clear of the counters and the title";
    EXPECT_GT(feet.y, 0);
    EXPECT_LT(camera->WorldToViewport({x, PatternSettings::playerYOffset, z}).y, 1);
    if (across == PatternSettings::gridX / 2) {
      EXPECT_GT(feet.y, start) << "the start button leaves the knight's row";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Game1LayoutTest,
                         ::testing::Values(ScreenCase{"Desktop1280x720", 1280, 720},
                                           ScreenCase{"Phone2400x1080", 2400, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grel
