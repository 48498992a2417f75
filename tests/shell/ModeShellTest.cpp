// The application around each mode, in the mode's real scene: Escape and a lost focus open the
// one pause panel and hold the game, Home leads back to the home screen with nothing of the mode
// left running, and each dungeon mode keeps a best result and shows its lesson on a first start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/Time.h"
#include "shell/BestResult.h"
#include "shell/ModeSurvivors.h"
#include "shell/PauseMenu.h"
#include "shell/SceneMusic.h"
#include "shell/TutorialHint.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

struct ModeScene {
  const char* scene;
  bool dungeon;  // a dungeon mode: a lesson on first start
};

class ModeShellTest : public ::testing::TestWithParam<ModeScene> {
 protected:
  void SetUp() override {
    const auto& build = world.BuildScenes();
    if (std::find(build.begin(), build.end(), GetParam().scene) == build.end())
      GTEST_SKIP() << GetParam().scene << " is not in the build yet";
    ASSERT_TRUE(world.LoadSceneNow(GetParam().scene));
    shell.game.Run(30);
    menu = world.FindComponent<PauseMenu>();
    ASSERT_NE(menu, nullptr) << "the scene carries the pause layer";
  }
  test::ShellWorld shell;
  World& world = shell.game.world;
  PauseMenu* menu = nullptr;
};

TEST_P(ModeShellTest, EscapeOpensThePausePanelAndHomeLeadsBackWithNothingOfTheModeLeft) {
  shell.Press(Key::Escape);
  EXPECT_TRUE(menu->IsPaused());
  EXPECT_TRUE(menu->panel && menu->panel->ActiveInTree());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  ASSERT_TRUE(shell.TapOn("Home", 2));
  shell.game.Run(2);
  EXPECT_EQ(world.ActiveSceneName(), "Home");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  const auto& kinds = ModeSurvivors::Kinds();
  for (SceneObject* root : world.RootObjects())
    for (const auto& c : root->Components()) {
      const std::string type = c->Type() ? c->Type()->name : "";
      EXPECT_EQ(std::find(kinds.begin(), kinds.end(), type), kinds.end()) << root->Name() << " outlived its mode";
    }
}

TEST_P(ModeShellTest, LosingTheFocusPausesTheModeUntilThePlayerResumes) {
  shell.game.script.Focus(false);
  shell.game.Run(1);
  shell.game.script.Focus(true);
  shell.game.Run(10);
  EXPECT_TRUE(menu->IsPaused());
  ASSERT_TRUE(shell.TapOn("Resume"));
  EXPECT_FALSE(menu->IsPaused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_P(ModeShellTest, TheModeAsksForItsMusicAndADungeonModeKeepsItsBestAndTeachesOnce) {
  EXPECT_NE(world.FindComponent<SceneMusic>(), nullptr);
  if (!GetParam().dungeon) return;
  auto* lesson = world.FindComponent<TutorialHint>(true);
  ASSERT_NE(lesson, nullptr);
  EXPECT_TRUE(lesson->GetSceneObject().ActiveInTree()) << "shown on the first start";
  lesson->Learnt();
  ASSERT_TRUE(world.LoadSceneNow(GetParam().scene));
  shell.game.Run(2);
  lesson = world.FindComponent<TutorialHint>(true);
  ASSERT_NE(lesson, nullptr);
  EXPECT_FALSE(lesson->GetSceneObject().ActiveInTree()) << "never again";
  if (std::string(GetParam().scene) != "Game3") {  // the floor mode keeps its own best floor
    EXPECT_NE(world.FindComponent<BestResult>(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ModeShellTest,
                         ::testing::Values(ModeScene{"Game1", true}, ModeScene{"Game2", true},
                                           ModeScene{"Game3", true}, ModeScene{"Game", false}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace grel
