#include <gtest/gtest.h>

#include <string>

#include "modes/Game2.h"
#include "patterns/BoardManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/GameWorld.h"
#include "tiles/FloatingText.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelPlayerController.h"

namespace grel {
namespace {

// The scene "Game2" as the game runs it, with a tap on its buttons and a look at its labels.
class Game2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.world.LoadSceneNow("Game2"));
    game.Run(1);
    ASSERT_TRUE(Game2::instance);
    mode = Game2::instance.Get();
  }

  SceneObject* Find(const char* name) const { return game.world.FindByName(name); }
  std::string Text(const char* name) const {
    SceneObject* o = Find(name);
    UiText* text = o ? o->GetComponent<UiText>() : nullptr;
    return text ? text->text : "(no " + std::string(name) + ")";
  }
  // A panel is shown active in the middle, and hidden inactive: never parked off the canvas,
  // which a tall screen would show.
  bool Shown(const char* name) const {
    SceneObject* o = Find(name);
    return o && o->GetTransform().LocalPosition() == Vec3(0);
  }
  bool Hidden(const char* name) const {
    SceneObject* ui = Find("UI");
    Transform* panel = ui ? ui->GetTransform().Find(name) : nullptr;
    return panel && !panel->GetSceneObject().ActiveInTree();
  }
  // A tap on the middle of a button, through the interface.
  void Press(const char* button) {
    SceneObject* o = Find(button);
    ASSERT_NE(o, nullptr) << button;
    const Vec2 at = o->GetComponent<UiRect>()->ScreenRect().Center();
    game.script.Tap(at.x, at.y);
    game.Run(3);
  }
  BoardManager* Board() const {
    SceneObject* o = Find("BoardManager");
    return o ? o->GetComponent<BoardManager>() : nullptr;
  }
  // Start pressed and the board built, a second later.
  void StartLevelOne() {
    Press("StartButton");
    game.Run(60);
    ASSERT_NE(Board(), nullptr);
    ASSERT_TRUE(Board()->activeCharacter);
  }
  // The goal reached, the scene reloaded and the next board built.
  void FinishLevel() {
    ASSERT_TRUE(GrelManager::instance);
    GrelManager::instance->EndLevel();
    game.Run(32 + 62);
    ASSERT_NE(Board(), nullptr);
    ASSERT_TRUE(Board()->activeCharacter);
  }

  test::GameWorld game;
  Game2* mode = nullptr;
};

TEST_F(Game2Test, BeforeStartTheMenuIsUpOverLevelOneAndNoBoardIsLaid) {
  EXPECT_EQ(Text("Text_LevelNumber"), "Level 1");
  EXPECT_TRUE(Shown("MenuPanel"));
  EXPECT_TRUE(Hidden("GameOver"));
  ASSERT_NE(Find("LevelPanel"), nullptr);
  EXPECT_TRUE(mode->DoingSetup());
  ASSERT_NE(Board(), nullptr);
  EXPECT_TRUE(Board()->spawnedPatterns.empty());
  game.Run(120);  // nothing happens by itself
  EXPECT_TRUE(Board()->spawnedPatterns.empty());
  EXPECT_TRUE(Hidden("GameOver"));
}

TEST_F(Game2Test, StartSendsTheMenuAwayAndBuildsLevelOneASecondLater) {
  Press("StartButton");
  EXPECT_TRUE(mode->GameStarted());
  EXPECT_TRUE(Hidden("MenuPanel"));
  ASSERT_TRUE(mode->myAudio);
  EXPECT_EQ(mode->myAudio->clip, mode->buttonClip);
  game.Run(52);  // 55 frames in: not yet
  EXPECT_TRUE(Board()->spawnedPatterns.empty());
  EXPECT_NE(Find("LevelPanel"), nullptr);
  game.Run(8);
  ASSERT_FALSE(Board()->spawnedPatterns.empty());
  EXPECT_EQ(Find("LevelPanel"), nullptr);  // put away
  EXPECT_FALSE(mode->DoingSetup());
  EXPECT_EQ(Text("Text_Score"), "1");
  EXPECT_EQ(Text("Text_Gold"), "0");
  ASSERT_TRUE(Board()->activeCharacter);
  auto* player = Board()->activeCharacter->GetSceneObject().GetComponent<GrelPlayerController>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->activate);
}

TEST_F(Game2Test, TheGoalReloadsTheSceneWithTheNextLevelUnderTheSameModeAndCamera) {
  const Vec3 cameraHome = mode->GetTransform().Position();
  StartLevelOne();
  BoardManager* first = Board();
  EXPECT_NE(mode->GetTransform().Position(), cameraHome);  // fitted to the board
  GrelManager::instance->EndLevel();
  EXPECT_EQ(Text("Text_LevelNumber"), "");
  EXPECT_NE(Find("LevelPanel"), nullptr);
  EXPECT_TRUE(mode->DoingSetup());
  game.Run(1);
  EXPECT_FALSE(first->activeCharacter);
  EXPECT_TRUE(first->spawnedPatterns.empty());
  game.Run(31);  // half a second: the reload
  ASSERT_NE(Board(), first);
  EXPECT_EQ(Game2::instance.Get(), mode);
  EXPECT_EQ(mode->level, 2);
  EXPECT_EQ(mode->GetTransform().Position(), cameraHome);
  EXPECT_EQ(Text("Text_LevelNumber"), "Level 2");
  EXPECT_TRUE(Hidden("MenuPanel"));  // no menu the second time
  EXPECT_EQ(game.world.FindComponents<Game2>(true).size(), 1u);  // the new scene's copy gave way
  EXPECT_TRUE(Board()->spawnedPatterns.empty());
  game.Run(62);
  ASSERT_FALSE(Board()->spawnedPatterns.empty());
  ASSERT_TRUE(Board()->activeCharacter);
  EXPECT_EQ(Text("Text_Score"), "2");
}

TEST_F(Game2Test, GoldFromPotsAndCoinsShowsFloatingTextsAndCarriesIntoTheNextLevel) {
  StartLevelOne();
  GrelManager::instance->SmashPot({0, 4, -6});
  EXPECT_EQ(mode->Gold(), 20);
  EXPECT_EQ(Text("Text_Gold"), "20");
  EXPECT_EQ(mode->myAudio->clip, mode->pickup2);
  GrelManager::instance->PickupCoin({2, 0, -8});
  EXPECT_EQ(mode->Gold(), 25);
  EXPECT_EQ(Text("Text_Gold"), "25");
  EXPECT_EQ(mode->myAudio->clip, mode->pickup1);
  // Each amount floats up from the interface, over its spot.
  std::vector<std::string> floating;
  for (Transform* child : mode->uiCanvas->Children())
    if (child->GetSceneObject().Name() == "FloatingText")
      floating.push_back(child->GetChild(0)->GetSceneObject().GetComponent<UiText>()->text);
  EXPECT_EQ(floating, (std::vector<std::string>{"+20", "+5"}));
  FinishLevel();
  EXPECT_EQ(mode->Gold(), 25);
  EXPECT_EQ(Text("Text_Gold"), "25");
  EXPECT_EQ(Text("Text_Score"), "2");  // the level, not the gold
}

TEST_F(Game2Test, AScoreWonAtTheGoalNeverFloatsOverTheLevelPanelNorIntoTheNextLevel) {
  StartLevelOne();
  GrelManager::instance->PickupCoin({2, 0, -8});
  game.Run(1);
  ASSERT_EQ(FloatingText::CountIn(game.world), 1);
  GrelManager::instance->EndLevel();
  ASSERT_NE(Find("LevelPanel"), nullptr);
  EXPECT_TRUE(Find("LevelPanel")->ActiveInTree());
  EXPECT_EQ(FloatingText::CountIn(game.world), 0);
  for (int frame = 0; frame < 32 + 62; ++frame) {
    game.Run(1);
    ASSERT_EQ(FloatingText::CountIn(game.world), 0) << "frame " << frame;
  }
}

TEST_F(Game2Test, ALostCharacterShowsTheGameOverPanelAndRestartBeginsAgainAtLevelOneWithNoGold) {
  StartLevelOne();
  for (int i = 0; i < 4; ++i) mode->SmashedPot({0, 4, 0});
  mode->PickedUpCoin({0, 0, 0});
  mode->level = 7;
  ASSERT_EQ(mode->Gold(), 85);
  game.world.Destroy(&Board()->activeCharacter->GetSceneObject());  // as its death does
  game.Run(2);
  EXPECT_TRUE(Shown("GameOver"));
  EXPECT_TRUE(mode->DoingSetup());
  Press("RestartButton");
  EXPECT_TRUE(Hidden("GameOver"));
  EXPECT_EQ(mode->Gold(), 0);
  game.Run(9);  // an eighth of a second: the reload
  EXPECT_EQ(mode->level, 1);
  EXPECT_EQ(Text("Text_LevelNumber"), "Level 1");
  game.Run(62);
  ASSERT_TRUE(Board()->activeCharacter);
  EXPECT_EQ(Text("Text_Score"), "1");
  EXPECT_EQ(Text("Text_Gold"), "0");
  EXPECT_TRUE(Hidden("GameOver"));
}

// The scene's pause is the shell's pause panel: its button and Escape stop time, Resume and
// Escape start it again.
TEST_F(Game2Test, ThePauseButtonAndEscapeStopTimeAndStartItAgain) {
  Press("PauseButton");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
  Press("Resume");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  game.script.KeyStroke(Key::Escape);
  game.Run(2);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
  game.script.KeyStroke(Key::Escape);
  game.Run(2);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(Game2Test, EscapeInTheFirstFrameOfAReloadedScenePausesOnceTheCopyGivingWayTakingNoPart) {
  StartLevelOne();
  GrelManager::instance->EndLevel();
  // Up to the frame whose end brought the new scene, with its copy of the mode still there.
  for (int i = 0; i < 60 && game.world.FindComponents<Game2>(true).size() < 2; ++i) game.Run(1);
  ASSERT_EQ(game.world.FindComponents<Game2>(true).size(), 2u);
  game.script.KeyStroke(Key::Escape);
  game.Run(1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
  EXPECT_EQ(game.world.FindComponents<Game2>(true).size(), 1u);
  EXPECT_EQ(Game2::instance.Get(), mode);
}

TEST_F(Game2Test, WhilePausedTheBoardWaitsToBeBuilt) {
  Press("StartButton");
  Press("PauseButton");
  game.Run(120);
  EXPECT_TRUE(Board()->spawnedPatterns.empty());
  Press("Resume");
  game.Run(60);
  EXPECT_FALSE(Board()->spawnedPatterns.empty());
}

TEST_F(Game2Test, APickupSoundsFromTheSideOfTheScreenItWasOn) {
  StartLevelOne();
  auto* silent = dynamic_cast<SilentAudioBackend*>(&Audio::Backend());
  ASSERT_NE(silent, nullptr);
  const Camera* camera = Camera::Primary();
  ASSERT_NE(camera, nullptr);
  mode->PickedUpCoin(camera->ViewportToWorld({0.15f, 0.5f, 12.0f}));
  EXPECT_LT(silent->VoicePan(mode->myAudio->Voice()), -0.3f);
  mode->SmashedPot(camera->ViewportToWorld({0.85f, 0.4f, 12.0f}));
  EXPECT_GT(silent->VoicePan(mode->myAudio->Voice()), 0.3f);
  mode->RestartGame();  // the restart button's sound, from nowhere in particular
  EXPECT_FLOAT_EQ(silent->VoicePan(mode->myAudio->Voice()), 0.0f);
}

}  // namespace
}  // namespace grel
