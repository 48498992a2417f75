/*
 * Plays the floor mode's scene "Game3" through its menus and checks what the player would see,
 * hear and find stored. Most tests load the scene, wait for the menu, tap its buttons or report
 * events to GrelManager::instance, let a stretch of time run and then compare texts, positions,
 * visibility, volume or the store. The order matters: a store file or a master volume has to be
 * set before the scene loads, and the overlay has to be gone before a tap reaches the menu. A
 * restart replaces the mode object, so tests that go on after one fetch their pointer to it again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "modes/FloorModeFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "tileworld/GrelManager.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

class Game3MenusTest : public test::FloorModeFixture {
 protected:
  // A missing object or label is recorded as a failure but does not stop the test; the empty
  // string returned then makes the caller's comparison fail too instead of reading through null.
  std::string Text(const std::string& path) {
    UiText* text = FindComponent<UiText>(path);
    EXPECT_NE(text, nullptr) << path;
    return text ? text->text : "";
  }
  // Asks for the state in the whole tree, so an object that is itself switched on still counts as
  // inactive under a parent that is off.
  bool Active(const std::string& path) {
    SceneObject* go = Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go && go->ActiveInTree();
  }
  // Unlike Text and Active, the two position helpers do not check for a missing object, so the
  // path has to exist.
  float LocalX(const std::string& path) { return Find(path)->GetTransform().LocalPosition().x; }
  float LocalY(const std::string& path) { return Find(path)->GetTransform().LocalPosition().y; }
  UiImage* Overlay() { return FindComponent<UiImage>("Canvas/Overlay"); }
  UiImage* Heart(int i) { return FindComponent<UiImage>("Canvas/Hud/Hearts/Heart" + std::to_string(i)); }
  // Replaces the whole file. Binary mode keeps the bytes as given, and the temporary stream closes
  // at the end of the statement, so the text is on disk when the call returns.
  void WriteStore(const std::string& text) { std::ofstream(storeFile, std::ios::binary) << text; }
  // The store as a fresh run of the program would find it.
  int StoredBest() {
    // Reloading swaps the values in memory for those in the file, so a change not yet written is
    // lost; call this after any check of the values in memory. The default of -1 tells a missing
    // entry from a stored best of 0.
    PersistentStore::Reload();
    return PersistentStore::GetInt("Highscore", -1);
  }

  // The menu up and the overlay gone (it blocks touches while it shows).
  void OpenMenu() {
    LoadScene();
    FillLibrary();
    RunUntilMenu();
    RunSeconds(1.1);
    ASSERT_FALSE(Active("Canvas/Overlay"));
  }
};

TEST_F(Game3MenusTest, TheTitleStaysItsTimeAndTheMenuComesOnlyOnceThePatternsAndTheSettingsAreThere) {
  LoadScene();
  FillLibrary();
  game->Run(119);  // just short of 2 s
  EXPECT_FALSE(mode->PatternsLoaded());
  EXPECT_TRUE(mode->SpawnedPatterns().empty()) << "no floor during the title";
  EXPECT_TRUE(Active("Canvas/Overlay"));
  game->Run(4);
  EXPECT_TRUE(mode->PatternsLoaded()) << "the menu comes the frame after the title time has run out";
  EXPECT_EQ(mode->SpawnedPatterns().size(), 1u);

  struct Case {
    const char* name;
    bool libraryLoaded;
    std::string patternPath;
  };
  // Each case withholds one of the two conditions and grants the other, so neither alone can bring
  // the menu. The list is built before the loop starts, so the first case holds the real path even
  // though the loop body changes the setting.
  for (const Case& c : {Case{"patterns still loading", false, PatternSettings::patternPath},
                        Case{"no pattern path setting", true, ""}}) {
    SCOPED_TRACE(c.name);
    const std::string path = PatternSettings::patternPath;
    // The load makes a new mode object, so the pointer is fetched again before it is used.
    ASSERT_TRUE(game->world.LoadSceneNow("Game3"));
    mode = Find("Game")->GetComponent<Game3>();
    PatternSettings::patternPath = c.patternPath;
    game->Run(1);  // the start-up loads the library
    // Set after the first frame, because the library load in that frame would otherwise overwrite
    // the flag.
    PatternLoader::instance->patternsLoaded = c.libraryLoaded;
    // Well past the 2 s of the title, so time alone can no longer be what holds the menu back.
    RunSeconds(5);
    EXPECT_FALSE(mode->PatternsLoaded());
    EXPECT_TRUE(Active("Canvas/Overlay")) << "the title stays";
    // Both are put right whichever one was withheld. The path is static and would otherwise stay
    // empty for the tests that follow.
    PatternSettings::patternPath = path;
    PatternLoader::instance->patternsLoaded = true;
    game->Run(1);
    EXPECT_TRUE(mode->PatternsLoaded()) << "and the menu comes once both are there";
  }
}

TEST_F(Game3MenusTest, TheTitleDropsInThenRisesForTheMenuAndLeavesAtTheStart) {
  LoadScene();
  FillLibrary();
  RunSeconds(1.9);
  // At 1.9 s the drop still has a tenth of a second to go, hence the tolerance; the later
  // positions are compared exactly because those moves have ended.
  EXPECT_NEAR(LocalY("Canvas/Title"), 0, 1.0f) << "settled after its 2 s elastic drop";
  RunUntilMenu();
  RunSeconds(1.1);  // the overlay, which takes touches while it shows, is gone too
  EXPECT_EQ(LocalY("Canvas/Title"), 250);
  TapOn("Canvas/MainMenu/TapToStart");
  RunSeconds(0.6);
  EXPECT_EQ(LocalY("Canvas/Title"), 500);
  EXPECT_FALSE(Active("Canvas/Title")) << "put away once flown up: a tall screen still shows it there";
}

TEST_F(Game3MenusTest, TapToStartSwapsTheMenuForTheHeartsAndTheFloorAndLetsThePlayerMove) {
  OpenMenu();
  EXPECT_EQ(Text("Canvas/MainMenu/Best"), "BEST 0") << "nothing stored yet";
  EXPECT_EQ(Text("Canvas/Hud/Floor/Text"), "FLOOR 1");
  EXPECT_EQ(Text("Canvas/Hud/Gold/Value"), "0");
  EXPECT_FALSE(Active("Canvas/Hud/Hearts"));
  EXPECT_FALSE(Active("Canvas/Hud/Floor"));
  ASSERT_NE(Player(), nullptr);
  EXPECT_FALSE(Player()->activate);
  TapOn("Canvas/MainMenu/TapToStart");
  EXPECT_TRUE(Player()->activate);
  EXPECT_FALSE(Active("Canvas/MainMenu/TapToStart"));
  EXPECT_FALSE(Active("Canvas/MainMenu/SettingsButton"));
  EXPECT_FALSE(Active("Canvas/MainMenu/Best"));
  EXPECT_TRUE(Active("Canvas/Hud/Hearts"));
  EXPECT_TRUE(Active("Canvas/Hud/Floor"));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Heart(i)->IsEnabled());
}

TEST_F(Game3MenusTest, HeartsGoOneByOneFromTheRightAndTheLastWithTheCharacter) {
  OpenMenu();
  TapOn("Canvas/MainMenu/TapToStart");
  GrelManager& hub = *GrelManager::instance;
  struct Step {
    const char* name;
    int livesLeft;  // -1: the player dies
    bool hearts[3];
  };
  // The steps build on each other, as the hearts are not reset between them. A report of n lives
  // puts out heart n: 2 puts out Heart2, 1 puts out Heart1. A report of 0 leaves Heart0 lit, and
  // it goes out with PlayerDead.
  const Step steps[] = {{"a report of three lives changes nothing", 3, {true, true, true}},
                        {"two left", 2, {true, true, false}},
                        {"one left", 1, {true, false, false}},
                        {"a report of none changes nothing", 0, {true, false, false}},
                        {"dead", -1, {false, false, false}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.livesLeft >= 0) hub.PlayerLifeLost(step.livesLeft);
    else hub.PlayerDead();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Heart(i)->IsEnabled(), step.hearts[i]) << "heart " << i;
  }
}

// One finished climb: what the store held before, the floor reached, and the best expected on the
// card and in the file afterwards.
struct GameOver {
  const char* name;
  const char* stored;  // the store file's text, or null for no file
  int floor;
  const char* shownBest;
  int storedAfter;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GameOver. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const GameOver& c, std::ostream* os) { *os << c.name; }

class Game3GameOverTest : public Game3MenusTest, public ::testing::WithParamInterface<GameOver> {};

TEST_P(Game3GameOverTest, TheGameOverCardShowsTheFloorReachedAndTheBestFloorKeptAtOnce) {
  const GameOver& c = GetParam();
  if (c.stored) WriteStore(c.stored);
  OpenMenu();
  TapOn("Canvas/MainMenu/TapToStart");
  // The floor is set directly instead of climbed to; the card and the best are worked out from
  // this field when the death is reported.
  mode->floor = c.floor;
  GrelManager::instance->PlayerDead();
  // No frame runs between the death and these checks, so the texts, the stored best and the card's
  // starting place must all be settled within the PlayerDead call itself.
  EXPECT_EQ(Text("Canvas/GameOverMenu/FloorValue"), std::to_string(c.floor));
  EXPECT_EQ(Text("Canvas/GameOverMenu/BestValue"), c.shownBest);
  EXPECT_EQ(StoredBest(), c.storedAfter) << "what the next run of the program finds";
  EXPECT_EQ(LocalX("Canvas/GameOverMenu"), -2000) << "slides in from its place off the screen";
  RunSeconds(0.55);
  EXPECT_EQ(LocalX("Canvas/GameOverMenu"), 0);
  ASSERT_TRUE(Active("Canvas/Overlay"));
  EXPECT_EQ(Overlay()->color, (Color{0, 0, 0, 0.5f})) << "the floor dimmed behind the card";
}

// With 5 stored, floor 7 replaces it and floor 3 does not; with nothing readable stored, the floor
// reached becomes the best. The names end up in the test names, so they must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Stores, Game3GameOverTest,
    ::testing::Values(GameOver{"ANewBestIsStored", "grel-store 1\nHighscore=5\n", 7, "7", 7},
                      GameOver{"ALowerFloorLeavesTheBest", "grel-store 1\nHighscore=5\n", 3, "5", 5},
                      GameOver{"TheFirstClimbIsTheBest", nullptr, 1, "1", 1},
                      GameOver{"ADamagedStoreCountsAsEmpty", "not a store\n\x01\x02", 2, "2", 2},
                      GameOver{"AValueThatIsNoNumberCountsAsEmpty", "grel-store 1\nHighscore=lots\n", 2, "2", 2}),
    [](const ::testing::TestParamInfo<GameOver>& info) { return std::string(info.param.name); });

TEST_F(Game3MenusTest, AMissingOrDamagedStoreShowsABestOfZeroOnTheMenu) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
  };
  for (const Case& c : {Case{"no file", nullptr}, Case{"not a store", "garbage\n"},
                        Case{"a cut-off file", "grel-store 1\nHighscore="}, Case{"binary", "\xff\xfe\x00\x01"}}) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left behind, so that the case without text really runs without a
    // file.
    std::filesystem::remove(storeFile);
    if (c.text) WriteStore(c.text);
    PersistentStore::SetFile(storeFile);
    ASSERT_TRUE(game->world.LoadSceneNow("Game3"));
    // One frame is enough, since the label's text can be read while the title still covers the
    // menu.
    game->Run(1);
    EXPECT_EQ(Text("Canvas/MainMenu/Best"), "BEST 0");
  }
}

TEST_F(Game3MenusTest, TheBestFloorIsKeptAcrossARestartAndResetFromTheSettings) {
  OpenMenu();
  TapOn("Canvas/MainMenu/TapToStart");
  mode->floor = 4;
  GrelManager::instance->PlayerDead();
  RunSeconds(0.6);
  TapOn("Canvas/GameOverMenu/RestartButton");
  RunSeconds(1.6);  // the fade to black, then the load
  mode = Find("Game")->GetComponent<Game3>();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->floor, 1) << "a fresh climb";
  EXPECT_EQ(Text("Canvas/MainMenu/Best"), "BEST 4");

  loader = PatternLoader::instance.Get();  // the library survived the load
  RunUntilMenu();
  RunSeconds(1.1);
  TapOn("Canvas/MainMenu/SettingsButton");
  RunSeconds(0.6);
  TapOn("Canvas/SettingsMenu/ResetButton");
  EXPECT_EQ(Text("Canvas/MainMenu/Best"), "BEST 0");
  // The default of -1 shows that the reset stores a 0 and does not merely drop the entry.
  EXPECT_EQ(PersistentStore::GetInt("Highscore", -1), 0);
  TapOn("Canvas/SettingsMenu/BackButton");
  RunSeconds(0.6);
  TapOn("Canvas/MainMenu/TapToStart");
  // Lower than the 4 reached before, so it can become the best only if the reset took effect.
  mode->floor = 2;
  GrelManager::instance->PlayerDead();
  EXPECT_EQ(Text("Canvas/GameOverMenu/BestValue"), "2") << "after a reset the next floor reached is the best";
  EXPECT_EQ(StoredBest(), 2);
}

TEST_F(Game3MenusTest, ResettingTheBestFloorChangesTheStoreButDoesNotWriteItsFile) {
  WriteStore("grel-store 1\nHighscore=5\n");
  OpenMenu();
  EXPECT_EQ(Text("Canvas/MainMenu/Best"), "BEST 5");
  TapOn("Canvas/MainMenu/SettingsButton");
  RunSeconds(0.6);
  TapOn("Canvas/SettingsMenu/ResetButton");
  EXPECT_EQ(Text("Canvas/MainMenu/Best"), "BEST 0");
  EXPECT_EQ(PersistentStore::GetInt("Highscore", -1), 0);
  // Comes last because it reloads the store, which replaces the 0 in memory with the 5 still in
  // the file.
  EXPECT_EQ(StoredBest(), 5) << "the file keeps the old best until the next write";
}

TEST_F(Game3MenusTest, TheSettingsSlideInOverTheDimmedFloorAndBackOut) {
  OpenMenu();
  EXPECT_EQ(LocalX("Canvas/SettingsMenu"), -2000);
  EXPECT_FALSE(Active("Canvas/SettingsMenu")) << "waiting beside the screen, switched off";
  TapOn("Canvas/MainMenu/SettingsButton");
  EXPECT_TRUE(Active("Canvas/SettingsMenu"));
  EXPECT_FALSE(Active("Canvas/Title"));
  EXPECT_FALSE(Active("Canvas/MainMenu/TapToStart"));
  EXPECT_TRUE(Active("Canvas/Overlay"));
  RunSeconds(0.55);
  EXPECT_EQ(LocalX("Canvas/SettingsMenu"), 0);
  EXPECT_EQ(Overlay()->color, (Color{0, 0, 0, 0.5f}));
  ASSERT_NE(Player(), nullptr);
  EXPECT_FALSE(Player()->activate) << "the settings start nothing";

  TapOn("Canvas/SettingsMenu/BackButton");
  EXPECT_TRUE(Active("Canvas/Title"));
  EXPECT_TRUE(Active("Canvas/MainMenu/TapToStart"));
  RunSeconds(0.55);
  EXPECT_EQ(LocalX("Canvas/SettingsMenu"), -2000);
  EXPECT_FALSE(Active("Canvas/SettingsMenu")) << "put away once out of sight";
  EXPECT_FALSE(Active("Canvas/Overlay")) << "hidden once it has faded out";
  TapOn("Canvas/MainMenu/TapToStart");
  EXPECT_TRUE(Player()->activate) << "the menu works again";
}

TEST_F(Game3MenusTest, TheVolumeSliderSetsTheMasterVolume) {
  OpenMenu();
  TapOn("Canvas/MainMenu/SettingsButton");
  RunSeconds(0.55);
  UiRect* rect = FindComponent<UiRect>("Canvas/SettingsMenu/VolumeSlider");
  ASSERT_NE(rect, nullptr);
  const PixelRect r = rect->ScreenRect();
  // A quarter of the way along the slider and halfway up it. The test asks only for a value in the
  // lower half, then that the master volume equals whatever the slider took.
  const Vec2 at = r.min + Vec2(r.size.x * 0.25f, r.size.y * 0.5f);
  game->script.Tap(at.x, at.y);
  game->Run(3);
  UiSlider* slider = FindComponent<UiSlider>("Canvas/SettingsMenu/VolumeSlider");
  ASSERT_NE(slider, nullptr);
  EXPECT_LT(slider->value, 0.5f);
  EXPECT_FLOAT_EQ(MasterVolume::Get(), slider->value);
}

TEST_F(Game3MenusTest, TheTitleIsSilentAndTheMenuFadesTheVolumeBackExactlyWhateverTheFrames) {
  // Set before the load, because the scene remembers the volume it finds at its start and then
  // silences it.
  MasterVolume::Set(0.8f);
  LoadScene();
  FillLibrary();
  game->Run(1);
  EXPECT_EQ(MasterVolume::Get(), 0);
  EXPECT_FLOAT_EQ(Game3::initialAudioListenerSound, 0.8f);
  RunUntilMenu();
  // Uneven frame lengths in seconds, 0.122 s for a round of five. The first 12 frames make 0.288
  // s, still within the fade; the 30 after them add 0.732 s and take it past its end.
  const double frames[] = {0.013, 0.031, 0.007, 0.05, 0.021};
  float last = MasterVolume::Get();
  for (int i = 0; i < 12; ++i) {
    game->world.Frame(frames[i % 5]);
    EXPECT_GE(MasterVolume::Get(), last) << "rises through the fade";
    last = MasterVolume::Get();
  }
  ASSERT_LT(last, 0.8f) << "still fading";
  for (int i = 0; i < 30; ++i) game->world.Frame(frames[i % 5]);
  // Compared exactly, not approximately: the fade has to finish on the remembered volume itself
  // and not on a sum of small steps.
  EXPECT_EQ(MasterVolume::Get(), 0.8f);
  UiSlider* slider = FindComponent<UiSlider>("Canvas/SettingsMenu/VolumeSlider");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->value, 0.8f) << "the slider shows the volume it brought back";
}

TEST_F(Game3MenusTest, ARestartFadesTheVolumeOutAndTheNextClimbBringsBackTheVolumeThePlayerChose) {
  OpenMenu();
  mode->SetGameVolume(0.4f);
  TapOn("Canvas/MainMenu/TapToStart");
  GrelManager::instance->PlayerDead();
  RunSeconds(0.6);
  TapOn("Canvas/GameOverMenu/RestartButton");
  // The volume to bring back must be taken before the fade out lowers it, or the next climb would
  // return to something quieter than 0.4.
  EXPECT_FLOAT_EQ(Game3::initialAudioListenerSound, 0.4f);
  RunSeconds(0.55);
  EXPECT_EQ(MasterVolume::Get(), 0) << "silent before the screen is black";
  RunSeconds(1.0);
  mode = Find("Game")->GetComponent<Game3>();
  loader = PatternLoader::instance.Get();
  RunUntilMenu();
  RunSeconds(0.7);
  EXPECT_FLOAT_EQ(MasterVolume::Get(), 0.4f);
}

TEST_F(Game3MenusTest, RestartTappedTwiceLoadsTheSceneOnce) {
  OpenMenu();
  TapOn("Canvas/MainMenu/TapToStart");
  GrelManager::instance->PlayerDead();
  RunSeconds(0.6);
  int loads = 0;
  Game3* before = mode;
  TapOn("Canvas/GameOverMenu/RestartButton");
  TapOn("Canvas/GameOverMenu/RestartButton");  // lands on the fade, which takes it
  // At 60 frames a second this watches for more than 3 s, long enough for a second load to show
  // after the first. A load is recognised by the mode object being a different one.
  for (int i = 0; i < 200; ++i) {
    game->Run(1);
    Game3* now = Find("Game")->GetComponent<Game3>();
    if (now != before) {
      ++loads;
      before = now;
    }
  }
  EXPECT_EQ(loads, 1);
  // Had the second tap been taken as a restart, it would have remembered the volume partly faded
  // out.
  EXPECT_FLOAT_EQ(Game3::initialAudioListenerSound, 1.0f) << "the volume to come back is the player's";
}

TEST_F(Game3MenusTest, PotsAndCoinsPayGoldWithAFloatingTextAndTheirSound) {
  OpenMenu();
  TapOn("Canvas/MainMenu/TapToStart");
  AudioSource* speaker = FindComponent<AudioSource>("Game");
  ASSERT_NE(speaker, nullptr);
  GrelManager& hub = *GrelManager::instance;
  struct Pickup {
    const char* name;
    bool pot;
    const char* gold;
    const char* floating;
  };
  const Vec3 at = mode->activeCharacter->Position();
  // The gold adds up over the two rounds: 20 for the pot, then 20 + 5 = 25 after the coin, while
  // the floating text shows just the amount of the pickup.
  for (const Pickup& p : {Pickup{"a pot", true, "20", "+20"}, Pickup{"a coin", false, "25", "+5"}}) {
    SCOPED_TRACE(p.name);
    // Emptied so that the clip found below must come from this pickup and not from the one before.
    speaker->clip.reset();
    if (p.pot) hub.SmashPot(at + Vec3(0, 4, 0));
    else hub.PickupCoin(at);
    EXPECT_EQ(Text("Canvas/Hud/Gold/Value"), p.gold);
    EXPECT_EQ(mode->gold, std::stoi(p.gold));
    // The newest text is the last child of the canvas; the pot's may still be there when the coin
    // is picked up, so a search by name could find the wrong one.
    Transform* floating = Find("Canvas")->GetTransform().GetChild(Find("Canvas")->GetTransform().ChildCount() - 1);
    ASSERT_EQ(floating->GetSceneObject().Name(), "FloatingText");
    ASSERT_GT(floating->ChildCount(), 0);
    UiText* label = floating->GetChild(0)->GetSceneObject().GetComponent<UiText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, p.floating);
    const Vec3 screen = Camera::Primary()->WorldToScreen(p.pot ? at + Vec3(0, 4, 0) : at);
    UiRect* rect = floating->GetSceneObject().GetComponent<UiRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_NEAR(glm::length(rect->ScreenRect().Center() - Vec2(screen.x, screen.y)), 0, 1.0f)
        << "over the spot that paid";
    EXPECT_EQ(speaker->clip, p.pot ? mode->potSmashAudioClip : mode->coinPickupAudioClip);
    // Needed beside the comparison above, which would also hold if both clips were null.
    EXPECT_NE(speaker->clip, nullptr);
  }
}

}  // namespace
}  // namespace grel
