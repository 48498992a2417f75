// A mode's best result, read from the label that shows it and kept in the store.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/PersistentStore.h"
#include "platform/ui/UiText.h"
#include "platform/data/SceneFile.h"
#include "shell/BestResult.h"
#include "shell/DailyRun.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

// The sign is not part of the number, so "-5" gives 5. Text without digits gives -1, and a number
// too large for an int stops at 2147483647.
TEST(BestResultTest, TheNumberIsTheLastRunOfDigitsInTheText) {
  struct Case {
    const char* text;
    int number;
  } cases[] = {{"42", 42}, {"Level 7", 7}, {"FLOOR 12 of 3", 3}, {"", -1}, {"no number", -1},
               {"99999999999999", 2147483647}, {"-5", 5}, {"12 tiles", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BestResult::NumberIn(c.text), c.number);
  }
}

TEST(BestResultTest, AResultIsKeptOnlyWhenItBeatsTheStoredOneAndSavedWhenTheSceneEnds) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  PersistentStore::SetInt("BestDistance", 10);
  // Puts the 10 on disk, so the final reload can tell a newly saved 15 from the old value.
  PersistentStore::Save();
  SceneObject* label = world.CreateObject("Text_Score");
  auto* text = label->AddComponent<UiText>();
  auto* best = world.CreateObject("Best")->AddComponent<BestResult>();
  best->key = "BestDistance";
  best->source = Ref<UiText>(text);
  // 7 does not beat the stored 10, so the store must stay as it was; 15 does and replaces it.
  text->SetText("7");
  shell.game.Run(1);
  EXPECT_EQ(PersistentStore::GetInt("BestDistance"), 10);
  text->SetText("15");
  shell.game.Run(1);
  EXPECT_EQ(PersistentStore::GetInt("BestDistance"), 15);
  world.Destroy(&best->GetSceneObject());
  // Destruction happens at the end of a frame, so one has to run before the result is saved.
  shell.game.Run(1);
  // Reads the store back from disk, so the check cannot pass on a value held only in memory.
  PersistentStore::Reload();
  EXPECT_EQ(PersistentStore::GetInt("BestDistance"), 15) << "on disk once the scene has gone";
}

TEST(BestResultTest, TodaysChallengeKeepsTodaysBestAndLeavesTheAllTimeBestAlone) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  PersistentStore::SetInt("BestDistance", 10);
  // A fixed day keeps the test independent of the real clock.
  DailyRun::SetToday(DailyRun::DayOf(2027, 1, 4));
  // The run is begun for the same name as the scene loaded below, and today's best is later asked
  // for under that name.
  DailyRun::Begin("Game1");
  world.SetBuildScenes({});
  world.SetSceneSource([](World& w, const std::string& name) {
    return SceneFile::BuildScene(w,
                                 "objects:\n"
                                 "  - name: Value\n    components:\n      - {type: UiText, text: \"0\"}\n"
                                 "  - name: Best\n    components:\n"
                                 "      - {type: BestResult, key: BestDistance, source: {object: Value}}\n",
                                 name);
  });
  ASSERT_TRUE(world.LoadSceneNow("Game1"));
  ASSERT_EQ(world.ActiveSceneName(), "Game1");
  auto* text = world.FindByName("Value")->GetComponent<UiText>();
  text->SetText("4");
  shell.game.Run(1);
  // 25 would also beat the stored 10, so an unchanged BestDistance shows that the two records are
  // kept apart.
  text->SetText("25");
  shell.game.Run(1);
  EXPECT_EQ(DailyRun::TodaysBest("Game1"), std::optional<int>(25));
  EXPECT_EQ(PersistentStore::GetInt("BestDistance"), 10) << "today's boards are not the usual ones";
  world.Destroy(world.FindByName("Best"));
  shell.game.Run(1);
  PersistentStore::Reload();
  EXPECT_EQ(DailyRun::TodaysBest("Game1"), std::optional<int>(25)) << "on disk once the scene has gone";
}

}  // namespace
}  // namespace grel
