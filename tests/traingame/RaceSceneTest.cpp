#include <gtest/gtest.h>

#include <string>

#include "android/AndroidSettings.h"
#include "platform/physics/Body.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "traingame/CrossingGate.h"
#include "traingame/MenuManager.h"
#include "traingame/RaceWorld.h"
#include "traingame/TrainMover.h"

namespace grel {
namespace {

// Taps the middle of a button of the current scene.
void Press(test::RaceWorld& race, const char* button) {
  SceneObject* go = race.world.FindByName(button);
  ASSERT_NE(go, nullptr) << button;
  const Vec2 at = go->GetComponent<UiRect>()->ScreenRect().Center();
  race.script.Tap(at.x, at.y);
}

// From the menu to a won race and back: PLAY, hold, let go for the train at the first
// crossing, hold again once it has passed, win, MENU, and the menu shows level 2.
TEST(RaceSceneTest, AScriptedRaceFromTheMenuWinsLevelOneAndTheMenuThenShowsLevelTwo) {
  test::RaceWorld race;
  ASSERT_TRUE(race.world.LoadSceneNow("Menu"));
  race.Run(2);
  EXPECT_EQ(race.world.FindByName("Number")->GetComponent<UiText>()->text, "1");
  auto* menu = race.world.FindComponent<MenuManager>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->ShareLink, AndroidSettings::shareLink) << "the link is a setting";
  EXPECT_FALSE(menu->ShareLink.empty());
  Press(race, "PlayButton");
  ASSERT_TRUE(race.RunUntil([&] { return race.Scene() == "Game"; }, 10));

  race.Run(1);
  GameManager* manager = race.Manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(race.RunUntil([&] { return manager->Ready; }, 130));
  race.Hold(true);
  auto* gate = race.world.FindComponent<CrossingGate>();
  ASSERT_NE(gate, nullptr);
  ASSERT_FALSE(gate->trains.empty());
  TrainMover* train = gate->trains[0].Get();
  const float trackZ = train->CrossingPoint().z;

  // Brake for the train: let go a dozen units before the barrier comes up on the car.
  ASSERT_TRUE(race.RunUntil([&] { return race.PlayerZ() > trackZ - 18; }, 300));
  ASSERT_TRUE(gate->Warning()) << "the train is due as the car comes up";
  race.Hold(false);
  ASSERT_TRUE(race.RunUntil([&] { return race.Player()->GetComponent<Body>()->Velocity().z < 0.05f; }, 120));
  EXPECT_LT(race.PlayerZ(), trackZ - 3.3f) << "stopped short of the rails";
  EXPECT_TRUE(race.RunUntil([&] { return train->Front() > 5; }, 300)) << "the train passes in front";
  ASSERT_TRUE(race.RunUntil([&] { return !gate->Warning(); }, 300));
  ASSERT_EQ(race.Scene(), "Game") << "not hit";

  race.Hold(true);
  ASSERT_TRUE(race.RunUntil([&] { return race.Player()->HasCrossedFinish(); }, 600));
  EXPECT_TRUE(manager->first) << "ahead of the rival";
  race.Hold(false);
  SceneObject* panel = manager->GameWinUI.Get();
  ASSERT_TRUE(race.RunUntil([&] { return panel->ActiveInTree(); }, 120));
  EXPECT_EQ(race.StoredLevel(), 2);
  race.Run(60);  // the panel slides in
  Press(race, "MenuButton");
  ASSERT_TRUE(race.RunUntil([&] { return race.Scene() == "Menu"; }, 10));
  race.Run(2);
  EXPECT_EQ(race.world.FindByName("Number")->GetComponent<UiText>()->text, "2");
}

// NEXT on the win panel reloads the race, now at the grown level; TRY AGAIN on the game-over
// page replays the level that was lost.
TEST(RaceSceneTest, NextAfterAWinPlaysTheNextLevelAndTryAgainAfterALossTheSameOne) {
  struct Case {
    const char* name;
    bool win;
    const char* button;
    const char* layout;
    const char* shown;
  } const cases[] = {{"NextAfterAWin", true, "NextButton", "Level04", "4"},
                     {"TryAgainAfterALoss", false, "RetryButton", "Level03", "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RaceWorld race;
    race.SetStoredLevel(3);
    ASSERT_TRUE(race.world.LoadSceneNow("Game"));
    race.Run(1);
    Ref<GameManager> first(race.Manager());
    ASSERT_TRUE(first);
    if (c.win) {
      first->GameWin();
      ASSERT_TRUE(race.RunUntil([&] { return first->GameWinUI->ActiveInTree(); }, 120));
    } else {
      first->GameOver();
      ASSERT_TRUE(race.RunUntil([&] { return race.Scene() == "GameOver"; }, 10));
    }
    race.Run(60);  // the panel slides in
    Press(race, c.button);
    ASSERT_TRUE(race.RunUntil([&] { return !first && race.Manager() && race.Manager()->Layout(); }, 20));
    EXPECT_EQ(race.Scene(), "Game");
    EXPECT_EQ(race.Manager()->Layout()->Name(), c.layout);
    EXPECT_EQ(race.Manager()->CurrentLevelText->text, c.shown);
  }
}

}  // namespace
}  // namespace grel
