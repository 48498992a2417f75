#include <gtest/gtest.h>

#include <string>

#include "modes/FloorModeFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

class Game3SceneTest : public test::FloorModeFixture {
 protected:
  // A path without a text gives "(none)", so the comparison fails with a readable value instead of
  // a crash.
  std::string Text(const std::string& path) {
    UiText* text = FindComponent<UiText>(path);
    return text ? text->text : "(none)";
  }
  bool HeartShown(int i) { return FindComponent<UiImage>("Canvas/Hud/Hearts/Heart" + std::to_string(i))->IsEnabled(); }

  // Taps on the board (towards the goal, the way a tap moves) until the floor number changes
  // and the new floor has slid in. False when 40 taps were not enough.
  bool ClimbOneFloor() {
    const int from = mode->floor;
    // Each tap gets 20 steps to take effect before the next, so a climb has at most 800 steps.
    for (int tap = 0; tap < 40 && mode->floor == from; ++tap) {
      game->script.Tap(640, 300);
      game->Run(20);
    }
    for (int i = 0; i < 120 && mode->InterFloorTransition(); ++i) game->Run(1);
    // Exactly one floor up: two floors gained, or a slide still running after 120 steps, counts as
    // a failure.
    return mode->floor == from + 1 && !mode->InterFloorTransition();
  }

  // A blade put where the character stands for a moment, as a hazard's hurting part is.
  void Strike() {
    SceneObject* blade = game->world.CreateObject("Blade");
    blade->SetTag("DungeonWeapon");
    blade->AddComponent<BoxCollider>()->isTrigger = true;
    blade->GetTransform().SetPosition(mode->activeCharacter->Position());
    game->Run(3);
    // The blade must be gone before the long wait; left in place, it could strike again once the
    // invincibility ends.
    game->world.Destroy(blade);
    RunSeconds(1.7);  // past the invincibility
  }
};

TEST_F(Game3SceneTest, AClimbOfTwoFloorsEndsWithTheHeartsLostAndTheBestFloorOnTheCard) {
  LoadScene();
  FillLibrary();
  RunUntilMenu();
  RunSeconds(1.1);
  EXPECT_EQ(Text("Canvas/MainMenu/Best"), "BEST 0");
  TapOn("Canvas/MainMenu/TapToStart");
  ASSERT_TRUE(Player()->activate);

  ASSERT_TRUE(ClimbOneFloor()) << "the introductory floor";
  EXPECT_EQ(Text("Canvas/Hud/Floor/Text"), "FLOOR 2");
  ASSERT_TRUE(ClimbOneFloor()) << "the first floor built";
  EXPECT_EQ(Text("Canvas/Hud/Floor/Text"), "FLOOR 3");
  EXPECT_EQ(Player()->lives, 3) << "the lives carry over from floor to floor";

  struct Hit {
    int livesLeft;
    bool hearts[3];
  };
  // Hearts go out from the highest index down: with 2 lives left, hearts 0 and 1 are shown and
  // heart 2 is not.
  for (const Hit& hit : {Hit{2, {true, true, false}}, Hit{1, {true, false, false}}}) {
    SCOPED_TRACE(std::to_string(hit.livesLeft) + " lives left");
    Strike();
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->lives, hit.livesLeft);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(HeartShown(i), hit.hearts[i]) << "heart " << i;
  }
  // The third hit stands outside the loop because it leaves no character whose lives could be
  // read.
  Strike();
  EXPECT_FALSE(mode->activeCharacter) << "the last heart goes with the character";
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(HeartShown(i)) << "heart " << i;
  EXPECT_EQ(Find("Canvas/GameOverMenu")->GetTransform().LocalPosition().x, 0);
  EXPECT_EQ(Text("Canvas/GameOverMenu/FloorValue"), "3");
  EXPECT_EQ(Text("Canvas/GameOverMenu/BestValue"), "3");

  TapOn("Canvas/GameOverMenu/RestartButton");
  RunSeconds(1.6);
  // The restart brings up the scene again, so the mode is looked up anew before anything is read
  // through it.
  mode = Find("Game")->GetComponent<Game3>();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(Text("Canvas/MainMenu/Best"), "BEST 3") << "the next climb knows the best floor";
}

TEST_F(Game3SceneTest, TheSplashFadesIntoTheFloorMode) {
  ASSERT_TRUE(game->world.LoadSceneNow("Game3Splash"));
  // The two waits bracket the change of scene: not yet at 3.4 seconds, done by 3.6.
  RunSeconds(3.4);
  EXPECT_EQ(game->world.ActiveSceneName(), "Game3Splash");
  RunSeconds(0.2);
  EXPECT_EQ(game->world.ActiveSceneName(), "Game3");
}

TEST_F(Game3SceneTest, EveryFloorBuiltFromTheGamesOwnPatternsHasItsStartAndItsGoal) {
  ASSERT_TRUE(game->world.LoadSceneNow("Game3"));
  mode = Find("Game")->GetComponent<Game3>();
  ASSERT_NE(mode, nullptr);
  RunUntilMenu();
  RunSeconds(1.1);
  TapOn("Canvas/MainMenu/TapToStart");
  for (int floor = 1; floor <= 12; ++floor) {
    SCOPED_TRACE("floor " + std::to_string(floor));
    ASSERT_NE(Player(), nullptr) << "the character is still there";
    Player()->lives = 1000;  // hazards and enemies may strike while the test looks on
    ASSERT_EQ(mode->floor, floor);
    // The goal of the floor the character stands on; the player is put on it and ends the floor.
    GroundCollider* goal = nullptr;
    for (GroundCollider* cell : mode->CurrentContainer()->GetSceneObject().FindAllInChildren<GroundCollider>())
      if (cell->GetSceneObject().HasTag("Goal")) goal = cell;
    ASSERT_NE(goal, nullptr);
    Transform& character = *mode->activeCharacter;
    character.SetPosition(goal->GetTransform().Position() + Vec3(0, PatternSettings::playerYOffset, 0));
    Player()->setFirstParent = true;
    // The character was placed and did not jump, so the ground check is called by hand to notice
    // the goal.
    Player()->CheckGround();
    // The floor number and the slide are both waited for, since the next round needs the new floor
    // at rest.
    for (int i = 0; i < 180 && (mode->floor == floor || mode->InterFloorTransition()); ++i) game->Run(1);
    ASSERT_EQ(mode->floor, floor + 1);
    ASSERT_FALSE(mode->InterFloorTransition());
    ASSERT_NE(Player(), nullptr);
    ASSERT_NE(Player()->StandCell(), nullptr) << "put on ground on the new floor";
    EXPECT_TRUE(Player()->StandCell()->GetSceneObject().HasTag("Start"));
    // The character has to hang under the new floor's container, not the one it left.
    EXPECT_EQ(&character.Root(), mode->CurrentContainer());
  }
  EXPECT_FALSE(Log::Contains("Game3", LogLevel::Error));
}

// The floor mode turns the board's axes for every character; the next scene (home, then another
// mode) must not find its swipes turned.
TEST_F(Game3SceneTest, TheBoardFlipsGoWithTheFloorMode) {
  LoadScene();
  FillLibrary();
  RunUntilMenu();
  ASSERT_TRUE(GrelCharacterController::flipVerticalInput);
  ASSERT_TRUE(GrelCharacterController::flipHorizontalInput);
  ASSERT_TRUE(game->world.LoadSceneNow("Home"));
  game->Run(2);
  EXPECT_FALSE(GrelCharacterController::flipVerticalInput);
  EXPECT_FALSE(GrelCharacterController::flipHorizontalInput);
}

}  // namespace
}  // namespace grel
