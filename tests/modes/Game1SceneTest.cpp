#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "modes/Game1.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/GameWorld.h"
#include "tileworld/GrelPlayerController.h"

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
    root = fs::temp_directory_path() / ("grel-game1-" + std::string(info->name()));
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

}  // namespace
}  // namespace grel
