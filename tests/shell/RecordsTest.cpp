// The records of each dungeon mode: counted as runs are played, not when one is replayed, and
// shown on their page.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "modes/Game1.h"
#include "platform/core/SceneObject.h"
#include "platform/data/PersistentStore.h"
#include "platform/ui/UiText.h"
#include "shell/BestRun.h"
#include "shell/Characters.h"
#include "shell/Records.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

// START, two swipes on along the board, then a wait until the run ends.
void RunToItsEnd(test::ShellWorld& shell) {
  shell.game.Run(90);
  ASSERT_TRUE(shell.TapOn("StartButton", 40));
  for (int i = 0; i < 2; ++i) {
    shell.game.script.Swipe({640, 360}, {440, 360}, 4);
    shell.game.Run(24);
  }
  shell.game.Run(900);
}

TEST(RecordsTest, ARunIsCountedWithItsGoldAndHowItEndedAndItsReplayCountsNothing) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow("Game1"));
  RunToItsEnd(shell);
  Game1* game = world.FindComponent<Game1>();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->IsGameOver());
  game->PickedUpCoin({0, 0, 0});  // gold counts wherever it comes from in the run
  EXPECT_EQ(Records::Runs("Game1"), 1);
  // This run walks into a hole (the knight is gone), or stands until the view leaves it behind.
  const char* cause = game->ActiveCharacter() ? "edge" : "fall";
  EXPECT_EQ(Records::Deaths("Game1", cause), 1) << cause;
  EXPECT_EQ(Records::Deaths("Game1", "fall") + Records::Deaths("Game1", "hit") + Records::Deaths("Game1", "edge"), 1)
      << "one death, counted once";
  EXPECT_EQ(Records::Gold("Game1"), game->Gold());
  EXPECT_EQ(Characters::Purse(), game->Gold());
  EXPECT_EQ(Records::Runs("Game2"), 0) << "each mode its own";
  const int gold = Records::Gold("Game1");

  ASSERT_TRUE(world.LoadSceneNow("Home"));
  ASSERT_TRUE(BestRun::Watch(world, "Game1"));
  shell.game.Run(1100);
  ASSERT_EQ(world.ActiveSceneName(), "Home") << "the replay is over";
  EXPECT_EQ(Records::Runs("Game1"), 1) << "a replay is no run";
  EXPECT_EQ(Records::Deaths("Game1", cause), 1);
  EXPECT_EQ(Records::Gold("Game1"), gold);
}

TEST(RecordsTest, ThePageShowsEveryModesRecordsAndReadsDamagedEntriesAsNothing) {
  test::ShellWorld shell;
  PersistentStore::SetInt("Records.Game1.Runs", 12);
  PersistentStore::SetInt("Records.Game1.Gold", 340);
  PersistentStore::SetInt("Records.Game1.Deaths.fall", 1);
  PersistentStore::SetInt("Records.Game1.Deaths.edge", 7);
  PersistentStore::SetInt("BestDistance", 88);
  PersistentStore::SetInt("Records.Game3.Runs", -4);
  PersistentStore::SetInt("Records.Game3.Deaths.hit", 2);
  PersistentStore::SetInt("Records.Game2.Gold", INT_MAX);
  Records::Earned("Game2", 50);
  ASSERT_TRUE(shell.game.world.LoadSceneNow("Records"));
  shell.game.Run(2);
  // "Game1Runs": the runs shown on the line of Game1.
  auto shown = [&](const std::string& name) {
    for (RecordsRow* row : shell.game.world.FindComponents<RecordsRow>()) {
      if (name.rfind(row->mode, 0) != 0) continue;
      const std::string what = name.substr(row->mode.size());
      const Ref<UiText>& label = what == "Runs"   ? row->runsLabel
                                 : what == "Best" ? row->bestLabel
                                 : what == "Gold" ? row->goldLabel
                                                  : row->deathsLabel;
      if (label) return label->text;
    }
    return std::string("(none)");
  };
  struct Case {
    const char* label;
    const char* text;
  } cases[] = {{"Game1Runs", "12"},   {"Game1Best", "88 tiles"}, {"Game1Gold", "340"},
               {"Game1Deaths", "1 fall, 7 left behind"},      {"Game2Best", "-"},
               {"Game2Gold", "2147483647"},                   {"Game3Runs", "0"},
               {"Game3Deaths", "2 hits"},                     {"Game2Deaths", "none"}};
  for (const Case& c : cases) EXPECT_EQ(shown(c.label), c.text) << c.label;
}

}  // namespace
}  // namespace grel
