// The home screen as the player meets it: each game's button, tapped where it is drawn, opens
// that game's scene (or is refused and the home screen stays, for a scene the build lacks);
// the captions show the best results kept; coming home ends what a mode left running.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/SceneFile.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "modes/Game2.h"
#include "shell/HomeScreen.h"
#include "shell/ModeButton.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

struct ModeCase {
  const char* button;
  const char* scene;
};

// Decides which of the two outcomes a button's test expects, by an exact match of the scene's
// name.
bool InBuild(const World& world, const std::string& scene) {
  const auto& build = world.BuildScenes();
  return std::find(build.begin(), build.end(), scene) != build.end();
}

class HomeButtonTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(HomeButtonTest, TappingAGamesButtonOpensItsSceneOrLeavesTheHomeScreenWhenTheBuildHasNone) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(45);  // the fade in is over
  // The load's own messages are dropped, so the error looked for below must come from the tap.
  Log::ClearCapture();
  ASSERT_TRUE(shell.TapOn(GetParam().button, 60));
  if (InBuild(world, GetParam().scene)) {
    EXPECT_EQ(world.ActiveSceneName(), GetParam().scene);
  } else {
    EXPECT_EQ(world.ActiveSceneName(), "Home");
    // The quotes are part of the search, so a longer scene name that merely contains this one does
    // not match.
    EXPECT_TRUE(Log::Contains(std::string("\"") + GetParam().scene + "\"", LogLevel::Error));
    auto* home = world.FindComponent<HomeScreen>();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->IsLeaving()) << "no fade to black towards a scene that cannot load";
  }
}

// The scene's name becomes the test's name, so each scene can stand here only once and must be
// plain letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryGame, HomeButtonTest,
                         ::testing::Values(ModeCase{"EndlessButton", "Game1"}, ModeCase{"LevelsButton", "Game2"},
                                           ModeCase{"FloorsButton", "Game3"}, ModeCase{"RaceButton", "Menu"},
                                           ModeCase{"DailyButton", "Daily"}, ModeCase{"CharactersButton", "Characters"},
                                           ModeCase{"RecordsButton", "Records"}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(HomeScreenTest, TheGameOpensOnTheSplashWhichFadesIntoTheHomeScreen) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  // Asserted first because front() on an empty list is undefined.
  ASSERT_FALSE(world.BuildScenes().empty());
  ASSERT_EQ(world.BuildScenes().front(), "Splash") << "the first scene of the build";
  ASSERT_TRUE(world.LoadSceneNow("Splash"));
  // The two runs bracket the change: still the splash after 150 frames, the home screen by frame
  // 210. A longer splash or fade needs both numbers looked at again.
  shell.game.Run(150);
  EXPECT_EQ(world.ActiveSceneName(), "Splash") << "it stands for its time, then fades out";
  shell.game.Run(60);
  EXPECT_EQ(world.ActiveSceneName(), "Home");
  for (const char* demo : {"Sandbox", "Demo", "Showroom", "InterfaceShowroom", "PatternPreview"}) {
    SCOPED_TRACE(demo);
    EXPECT_TRUE(InBuild(world, demo)) << "the engine's demos stay reachable with --scene";
  }
}

TEST(HomeScreenTest, CaptionsShowTheBestResultsKeptOrSayNothingWasPlayedYet) {
  test::ShellWorld shell;
  PersistentStore::SetInt("BestDistance", 42);
  PersistentStore::SetInt("Highscore", 0);  // the floor mode's "nothing yet"
  PersistentStore::SetInt("Level", 3);
  ASSERT_TRUE(shell.game.world.LoadSceneNow("Home"));
  shell.game.Run(2);
  // Buttons are told apart by the scene they open, and those without a caption are passed over. A
  // missing one gives a text of its own, so the comparison fails readably instead of following a
  // null.
  auto caption = [&](const std::string& scene) {
    for (ModeButton* b : shell.game.world.FindComponents<ModeButton>())
      if (b->sceneName == scene && b->bestLabel) return b->bestLabel->text;
    return std::string("(no button)");
  };
  EXPECT_EQ(caption("Game1"), "Best 42 tiles");
  // Nothing is stored for this game, while the next one has a stored zero; both must read the
  // same.
  EXPECT_EQ(caption("Game2"), "Not played yet");
  EXPECT_EQ(caption("Game3"), "Not played yet");
  EXPECT_EQ(caption("Menu"), "Level 3");
}

TEST(HomeScreenTest, APlateWithNoRunToWatchStillShowsTheBestAcrossAllOfIt) {
  test::ShellWorld shell;
  PersistentStore::SetInt("BestDistance", 42);  // a best kept, but no run of it to watch
  ASSERT_TRUE(shell.game.world.LoadSceneNow("Home"));
  shell.game.Run(2);
  for (ModeButton* b : shell.game.world.FindComponents<ModeButton>()) {
    if (b->sceneName != "Game1") continue;
    ASSERT_TRUE(b->bestLabel);
    const SceneObject& caption = b->bestLabel->GetSceneObject();
    EXPECT_TRUE(caption.ActiveInTree()) << "the caption sits on the watch button and stays";
    EXPECT_EQ(b->bestLabel->text, "Best 42 tiles");
    // The caption is a child of the watch button, so its parent's rectangle is the plate it has to
    // fill.
    const SceneObject& watch = caption.GetTransform().Parent()->GetSceneObject();
    const PixelRect plate = watch.GetComponent<UiRect>()->ScreenRect();
    // Screen y grows upwards, so min.y is the lower edge.
    EXPECT_NEAR(caption.GetComponent<UiRect>()->ScreenRect().min.y, plate.min.y, 0.5f) << "down to the plate's foot";
    for (int i = 0; i < watch.GetTransform().ChildCount(); ++i) {
      const SceneObject& child = watch.GetTransform().GetChild(i)->GetSceneObject();
      // The caption is recognised by its address; everything else under the button must be hidden.
      if (&child != &caption) {
        EXPECT_FALSE(child.ActiveInTree()) << child.Name() << " offers nothing to watch";
      }
    }
    // Leaves after the first endless card, so the failure after the loop is reached only when
    // there was none.
    return;
  }
  FAIL() << "no endless card";
}

TEST(HomeScreenTest, TheSettingsButtonOpensTheSettingsAndEscapeClosesTheHelpThenTheSettings) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(45);
  ASSERT_TRUE(shell.TapOn("SettingsButton"));
  // This pointer and the one to the help are read after their pages close, so closing must switch
  // the objects off and not destroy them.
  SceneObject* settings = world.FindByName("Settings");
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(shell.TapOn("Controls"));
  SceneObject* help = world.FindByName("Help");
  ASSERT_NE(help, nullptr) << "the help page is shown";
  shell.Press(Key::Escape);
  // The help's own flag is asked, because being inactive in the tree could also mean that the
  // settings above it had closed.
  EXPECT_FALSE(help->ActiveFlag());
  EXPECT_TRUE(settings->ActiveInTree());
  shell.Press(Key::Escape);
  EXPECT_FALSE(settings->ActiveInTree());
  EXPECT_EQ(world.ActiveSceneName(), "Home");
}

TEST(HomeScreenTest, ComingHomeEndsTheLevelModesGameButKeepsTheServicesAndGivesTheClockBack) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow("Game2"));
  shell.game.Run(2);
  ASSERT_TRUE(Game2::instance) << "the level mode keeps its game across its scene loads";
  SceneObject* notice = world.CreateObject("A notice of the engine's");
  // The notice is kept across scenes just as the level mode's game is, so coming home has to pick
  // out what belongs to a mode and cannot clear everything that was kept.
  world.KeepAcrossScenes(notice);
  // The address is compared after the load, so that a player made anew in place of this one does
  // not count as the music going on.
  MusicPlayer& music = MusicPlayer::In(world);
  // Stands in for a game left while paused; the scale outlives the scene unless something sets it
  // back.
  Time::SetTimeScale(0);
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(1);
  EXPECT_FALSE(Game2::instance) << "gone, so the next visit starts at level 1";
  EXPECT_NE(world.FindByName("A notice of the engine's"), nullptr);
  EXPECT_EQ(MusicPlayer::instance.Get(), &music) << "the music goes on";
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "a game left paused does not freeze the home screen";
}

struct WayHomeCase {
  const char* name;
  const char* component;  // the scene's one object's component
  bool tap;               // a tap, else Escape
};

class WayHomeTest : public ::testing::TestWithParam<WayHomeCase> {};

TEST_P(WayHomeTest, APageLeadsHome) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  // The case's text is pasted in after the type, so it can carry fields too: "SplashSkip,
  // sceneName: Home" becomes {type: SplashSkip, sceneName: Home}.
  const std::string scene = std::string("objects:\n  - name: Page\n    components:\n      - {type: ") +
                            GetParam().component + "}\n";
  ASSERT_TRUE(SceneFile::BuildScene(world, scene, GetParam().name));
  shell.game.Run(2);
  // The scene bears the case's name and has run two frames, so this shows that the page does not
  // go home without input.
  EXPECT_NE(world.ActiveSceneName(), "Home");
  if (GetParam().tap) {
    // The page has nothing drawn on it, so the place of the tap is arbitrary. The script only
    // queues the tap, and the frames after it carry it out.
    shell.game.script.Tap(300, 300);
    shell.game.Run(3);
  } else {
    shell.Press(Key::Escape);
  }
  EXPECT_EQ(world.ActiveSceneName(), "Home");
}

// HomeLink is given no scene name, so it has to lead home by itself, while SplashSkip is told
// where to go.
INSTANTIATE_TEST_SUITE_P(
    Pages, WayHomeTest,
    ::testing::Values(WayHomeCase{"ASplashSkippedWithATap", "SplashSkip, sceneName: Home", true},
                      WayHomeCase{"ASplashSkippedWithEscape", "SplashSkip, sceneName: Home", false},
                      WayHomeCase{"AGamesMenuLeftWithEscape", "HomeLink", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grel
