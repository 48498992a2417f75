// The pause panel every mode carries (Templates/Shell/PauseLayer), in a small scene of its own:
// its button, Escape and a lost focus open it, it holds the game and its sound, and only the
// player lets the game go on.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundGroups.h"
#include "platform/core/Time.h"
#include "platform/data/SceneFile.h"
#include "shell/PauseMenu.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

// A camera and the pause layer alone, so what the tests see comes from the template and not from a
// mode's own objects.
constexpr const char* kScene = R"(
objects:
  - name: Main Camera
    tag: MainCamera
    components:
      - {type: Camera}
  - name: PauseLayer
    template: Templates/Shell/PauseLayer
)";

class PauseMenuTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, which is why the tests use menu
  // without checking it. The two frames let the new objects start before the menu is looked up.
  void SetUp() override {
    ASSERT_TRUE(SceneFile::BuildScene(world, kScene, "pause test scene"));
    shell.game.Run(2);
    menu = world.FindComponent<PauseMenu>();
    ASSERT_NE(menu, nullptr);
  }
  // Asks for the state in the whole tree: a panel whose own flag is on still doesn't show under an
  // inactive parent.
  bool PanelShown() const { return menu->panel && menu->panel->ActiveInTree(); }

  test::ShellWorld shell;
  World& world = shell.game.world;
  PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, ThePauseButtonHoldsTheGameAndResumeLetsItGoOn) {
  EXPECT_FALSE(PanelShown());
  ASSERT_TRUE(shell.TapOn("PauseButton"));
  EXPECT_TRUE(menu->IsPaused());
  EXPECT_TRUE(PanelShown());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(SoundGroups::Held());
  // Hiding is seen through the lookup by name, which finds no such object while the button is
  // inactive.
  EXPECT_EQ(world.FindByName("PauseButton"), nullptr) << "the pause button hides while paused";
  ASSERT_TRUE(shell.TapOn("Resume"));
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_FALSE(PanelShown());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(SoundGroups::Held());
}

TEST_F(PauseMenuTest, EscapeOpensThePanelAndEscapeAgainResumes) {
  shell.Press(Key::Escape);
  // No Run follows, so Press has to carry the key through the game's frames itself before the
  // state is read.
  EXPECT_TRUE(menu->IsPaused());
  shell.Press(Key::Escape);
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, LosingTheFocusPausesAndTheGameStaysPausedWhenTheFocusComesBack) {
  shell.game.script.Focus(false);
  shell.game.Run(1);
  EXPECT_TRUE(menu->IsPaused());
  EXPECT_TRUE(SoundGroups::Held());
  shell.game.script.Focus(true);
  // Five frames, not one, so that a resume coming a little after the focus would be caught too.
  shell.game.Run(5);
  EXPECT_TRUE(menu->IsPaused()) << "only the player resumes";
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(PauseMenuTest, SettingsOpenOverTheGameAndBackReturnsToThePanel) {
  shell.Press(Key::Escape);
  ASSERT_TRUE(shell.TapOn("SettingsButton"));
  EXPECT_TRUE(menu->SettingsOpen());
  EXPECT_FALSE(PanelShown());
  // Escape goes back one level at a time: from the settings it leads to the panel with the game
  // still held, and it would take another press to resume.
  shell.Press(Key::Escape);
  EXPECT_FALSE(menu->SettingsOpen());
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(menu->IsPaused());
}

TEST_F(PauseMenuTest, RestartCallsTheModesRestartAndGivesTheClockBack) {
  int restarts = 0;
  // The listener stands in for a mode's own restart. The count shows that one tap calls it exactly
  // once, and the menu lets go of the clock without a tap on Resume.
  menu->onRestart.AddListener([&restarts] { ++restarts; });
  shell.Press(Key::Escape);
  ASSERT_TRUE(shell.TapOn("Restart"));
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, HomeLoadsTheHomeScreen) {
  world.SetBuildScenes({"Home"});
  shell.Press(Key::Escape);
  ASSERT_TRUE(shell.TapOn("Home"));
  EXPECT_EQ(world.ActiveSceneName(), "Home");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(SoundGroups::Held());
}

// Nobody resumes here: the scene is replaced while its menu holds the clock and the sound. Both
// are read through static calls, not from the menu, so if the hold outlasted the menu, the next
// scene would stand still and silent.
TEST_F(PauseMenuTest, APausedSceneThatGoesAwayLeavesTheNextOneRunning) {
  shell.Press(Key::Escape);
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(SoundGroups::Held());
}

TEST_F(PauseMenuTest, TheGamesSoundsFallSilentWhilePausedAndComeBackAfter) {
  auto* source = world.CreateObject("Engine")->AddComponent<AudioSource>();
  source->clip = std::make_shared<AudioClip>("hum", std::vector<float>(4410, 0.1f));
  // Looping keeps the short clip from running out during the frames of the key presses, so a
  // volume of 0 comes from the pause and not from the clip's end.
  source->loop = true;
  source->volume = 0.5f;
  source->Play();
  ASSERT_FLOAT_EQ(shell.silent->VoiceVolume(source->Voice()), 0.5f);
  shell.Press(Key::Escape);
  // The pause shows in the voice's volume, 0.5 to 0 and back to 0.5, with no second call to Play.
  // The source sets no sound group, so this covers the default one.
  EXPECT_FLOAT_EQ(shell.silent->VoiceVolume(source->Voice()), 0.0f);
  shell.Press(Key::Escape);
  EXPECT_FLOAT_EQ(shell.silent->VoiceVolume(source->Voice()), 0.5f);
}

}  // namespace
}  // namespace grel
