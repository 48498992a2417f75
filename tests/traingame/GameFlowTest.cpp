/*
 * Checks how a race moves between its scenes, from the stored level through winning or losing to
 * the menu and the game over page. The scene tests load scenes into a RaceWorld; the GameManager
 * and MenuManager tests build a few objects in a RaceFixture, where a scene load only adds its
 * name to a string. The stored level, the manager instance and the ad timer are static and outlive
 * a world, so tests that loop over cases clear what the next case must not inherit. Most effects
 * are checked after a frame has run, because starts, scene loads and shares happen there and not
 * in the call that asks for them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/java/HostMessages.h"
#include "platform/ui/UiText.h"
#include "android/AndroidSettings.h"
#include "android/showAds.h"
#include "shell/WebLink.h"
#include "traingame/GameOverMenu.h"
#include "traingame/MenuManager.h"
#include "traingame/RaceFixture.h"
#include "traingame/RaceWorld.h"
#include "support/RecordingAndroidBridge.h"

namespace grel {
namespace {

// Counts log entries, not occurrences: an entry that holds the text twice adds one.
int Count(std::string_view text) {
  int n = 0;
  for (const auto& entry : Log::Captured()) n += entry.text.find(text) != std::string::npos;
  return n;
}

// ---------------------------------------------------------------- the race scene's level

struct StoredLevelCase {
  const char* name;
  const char* store;  // the store file's text, or null for none
  const char* shown;
  const char* next;
  const char* layout;
};
// Labels and layout part ways after level 12: a stored 40 shows 40 and 41 but plays Level12. A
// value that is no number, or is below 1, counts as level 1.
const StoredLevelCase kStoredLevels[] = {
    {"FirstRun", nullptr, "1", "2", "Level01"},
    {"Level5", "grel-store 1\nLevel=5\n", "5", "6", "Level05"},
    {"TheLastLayout", "grel-store 1\nLevel=12\n", "12", "13", "Level12"},
    {"OnePastTheLast", "grel-store 1\nLevel=13\n", "13", "14", "Level12"},
    {"FarPastTheLast", "grel-store 1\nLevel=40\n", "40", "41", "Level12"},
    {"DamagedStore", "grel-store 1\nLevel=\x01\x02garbage\n", "1", "2", "Level01"},
    // Levels count from 1; the largest int has no level after it.
    {"TheLargestInt", "grel-store 1\nLevel=2147483647\n", "2147483647", "2147483647", "Level12"},
    {"TheSmallestInt", "grel-store 1\nLevel=-2147483648\n", "1", "2", "Level01"},
    {"LevelZero", "grel-store 1\nLevel=0\n", "1", "2", "Level01"},
};

TEST(GameSceneTest, TheStoredLevelIsShownAndPicksItsLayout) {
  for (const StoredLevelCase& c : kStoredLevels) {
    SCOPED_TRACE(c.name);
    test::RaceWorld race;
    if (c.store) {
      // The stream is a temporary, so the file is closed at the end of this statement, before
      // Reload reads it. The Reload is needed because the file was changed without going through
      // the store.
      std::ofstream(race.dir / "store.txt") << c.store;
      PersistentStore::Reload();
    }
    ASSERT_TRUE(race.world.LoadSceneNow("Game"));
    // One frame lets the manager start, which is when it chooses the layout and fills the labels.
    race.Run(1);
    ASSERT_NE(race.Manager(), nullptr);
    ASSERT_NE(race.Manager()->Layout(), nullptr);
    EXPECT_EQ(race.Manager()->Layout()->Name(), c.layout);
    EXPECT_EQ(race.Manager()->CurrentLevelText->text, c.shown);
    EXPECT_EQ(race.Manager()->NextLevelText->text, c.next);
    EXPECT_EQ(race.world.FindAllWithTag("Finish").size(), 1u) << "one road, one finish";
  }
}

TEST(GameSceneTest, TheCarsMayGoTwoSecondsAfterTheStartWhenTheGoSignalShows) {
  test::RaceWorld race;
  ASSERT_TRUE(race.world.LoadSceneNow("Game"));
  race.Run(1);
  GameManager* manager = race.Manager();
  ASSERT_NE(manager, nullptr);
  SceneObject* go = manager->Go.Get();
  ASSERT_NE(go, nullptr);
  race.Run(112);  // 1.9 s
  EXPECT_FALSE(manager->Ready);
  EXPECT_FALSE(go->ActiveFlag());
  EXPECT_FALSE(manager->GameWinUI->ActiveFlag());
  // With the first frame this makes 121 frames, just over 2 s at 60 frames a second; the checks
  // above ran at 113, just under it. The wait is thus pinned to within eight frames.
  race.Run(8);
  EXPECT_TRUE(manager->Ready);
  EXPECT_TRUE(go->ActiveFlag());
}

TEST(RaceScenesTest, EachLoadsFromItsFileWithNothingRefused) {
  for (const char* scene : {"RaceSplash", "Menu", "Game", "GameOver"}) {
    SCOPED_TRACE(scene);
    // A world for each scene, so that none can lean on objects an earlier scene left behind.
    test::RaceWorld race;
    ASSERT_TRUE(race.world.LoadSceneNow(scene));
    race.Run(3);
    for (const auto& entry : Log::Captured())
      EXPECT_NE(entry.level, LogLevel::Error) << entry.text;
  }
}

TEST(RaceScenesTest, TheMenusAdTimerInitialisesOnceAndLivesOnThroughTheRace) {
  // Declared before the world so that it is destroyed after it, and calls made while the world is
  // torn down still have a bridge.
  test::ScopedRecordingAndroidBridge bridge;
  test::RaceWorld race;
  ASSERT_TRUE(race.world.LoadSceneNow("Menu"));
  race.Run(2);
  showAds* timer = showAds::showads.Get();
  ASSERT_NE(timer, nullptr);
  // Ends on Menu because that scene is where the timer came from: loading it again must neither
  // replace the first timer nor leave a second beside it.
  for (const char* scene : {"Game", "GameOver", "Menu"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(race.world.LoadSceneNow(scene));
    race.Run(2);
    EXPECT_EQ(showAds::showads.Get(), timer);
    EXPECT_EQ(race.world.FindComponents<showAds>().size(), 1u);
  }
  int inits = 0;
  // The bracket is part of the prefix, so a longer method name that starts the same way is not
  // counted.
  for (const std::string& call : bridge.calls()) inits += call.starts_with("initToutiao(");
  EXPECT_EQ(inits, 1);
  showAds::showads.Reset();
}

// Gives an empty name for null, so a lookup that finds no component does not dereference it.
std::string NameOf(const Component* c) { return c ? c->GetSceneObject().Name() : std::string(); }

// Ad events come back by object name to each object that asks for ads or gets their events.
TEST(RaceScenesTest, AdEventsReachTheObjectsThatHandleThemInEachScene) {
  struct Case {
    const char* scene;
    // A function and not a name, because the object can be looked up only once its scene is
    // loaded.
    std::function<std::string(World&)> object;
  } const cases[] = {
      {"Menu", [](World&) { return NameOf(showAds::showads.Get()); }},
      {"Menu", [](World& w) { return NameOf(w.FindComponent<MenuManager>()); }},
      {"Game", [](World& w) { return NameOf(w.FindComponent<GameManager>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    test::RaceWorld race;
    // Menu comes first even for the Game case, as in play, so the ad timer it creates is present
    // in the race too.
    ASSERT_TRUE(race.world.LoadSceneNow("Menu"));
    race.Run(1);
    ASSERT_TRUE(race.world.LoadSceneNow(c.scene));
    race.Run(1);
    // Drops what the scene loads logged, so the match below can only come from the posted event.
    Log::ClearCapture();
    HostMessages::Post(c.object(race.world), "vemmessage", "code 20004");
    race.Run(1);
    EXPECT_TRUE(Log::Contains("interstitial shown:code 20004", LogLevel::Error));
    showAds::showads.Reset();
  }
}

TEST(RaceScenesTest, TheGameOverPageSaysWhatLostTheRaceAndWhichLevelToTryAgain) {
  struct Case {
    RaceLoss loss;
    const char* says;
  } const cases[] = {{RaceLoss::HitByTrain, "A train hit your car!"},
                     {RaceLoss::RivalFirst, "A rival crossed the finish line first."},
                     {RaceLoss::None, "The race is over."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    test::RaceWorld race;
    race.SetStoredLevel(4);
    // Recorded before the load, since the page takes its reason from the report when it starts.
    RaceReport::Record(c.loss);
    ASSERT_TRUE(race.world.LoadSceneNow("GameOver"));
    race.Run(1);
    // rfind with position 0 tests only the start of the text, so the page may say more after the
    // reason.
    EXPECT_EQ(race.world.FindByName("Reason")->GetComponent<UiText>()->text.rfind(c.says, 0), 0u);
    EXPECT_EQ(race.world.FindByName("Level")->GetComponent<UiText>()->text, "Level 4");
  }
}

// ---------------------------------------------------------------- winning and losing

using GameManagerTest = test::RaceFixture;

struct LayoutCase {
  const char* name;
  int stored;  // 1000: nothing stored
  const char* layout;
};
const LayoutCase kLayouts[] = {
    {"NothingStored", 1000, "One"},  {"LevelOne", 1, "One"},     {"LevelTwo", 2, "Two"},
    {"LevelZeroPlaysLevelOne", 0, "One"}, {"OnePastTheLast", 3, "Two"}, {"NegativeLevel", -3, "One"},
};

// Zero fills index 0 so that level 1 lands on index 1 without any subtraction. No case plays it: a
// stored 0 plays One.
TEST_F(GameManagerTest, TheLevelNumberIndexesTheLayoutsDirectlyWhereThereIsAnEntry) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    if (c.stored != 1000) PersistentStore::SetInt("Level", c.stored);
    SceneObject* go = world.CreateObject("GameManager");
    auto* manager = go->AddComponent<GameManager>();
    for (const char* name : {"Zero", "One", "Two"}) manager->Levels.emplace_back(TemplateStore::NewObject(name));
    auto* shown = world.CreateObject("Shown")->AddComponent<UiText>();
    manager->CurrentLevelText = Ref<UiText>(shown);
    // Runs the manager's start, so Levels and CurrentLevelText must be set before this frame.
    world.Frame(0);
    ASSERT_NE(manager->Layout(), nullptr);
    EXPECT_EQ(manager->Layout()->Name(), c.layout);
    // The number shown is raised to 1 but not cut at the last layout: a stored 3 shows 3 while Two
    // is played, and -3 shows 1.
    EXPECT_EQ(shown->text, std::to_string(c.stored == 1000 || c.stored < 1 ? 1 : c.stored)) << "levels count from 1";
    // Empties the world and the store for the next case; a manager or a Level key left over would
    // decide its result.
    for (SceneObject* root : world.RootObjects()) world.Destroy(root);
    world.Frame(0);
    GameManager::instance.Reset();
    PersistentStore::DeleteKey("Level");
  }
}

TEST_F(GameManagerTest, LevelsBelowOneAndPastTheLastLayoutPlayTheNearestLayout) {
  GameManager manager;
  EXPECT_EQ(manager.LayoutIndexFor(1), -1) << "no layout at all";
  for (const char* name : {"Zero", "One", "Two"}) manager.Levels.emplace_back(TemplateStore::NewObject(name));
  // With three entries the index is held between 1 and 2. The two int limits show that no
  // arithmetic on the level wraps on the way.
  const std::pair<int, int> cases[] = {{INT_MIN, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {INT_MAX, 2}};
  for (const auto& [level, index] : cases) EXPECT_EQ(manager.LayoutIndexFor(level), index) << "level " << level;
}

TEST_F(GameManagerTest, AWinStoresTheNextLevelOneSecondLaterAndShowsThePanel) {
  GameManager* manager = Manager();
  SceneObject* panel = world.CreateObject("GameWinUI");
  panel->SetActive(false);
  manager->GameWinUI = Ref<SceneObject>(panel);
  manager->GameWin();
  EXPECT_TRUE(manager->GameEnd);
  // 45 frames of 0.02 s are 0.9 s, just short of the delay; the ten further down bring it to 1.1
  // s.
  for (int i = 0; i < 45; ++i) world.Frame(0.02);
  EXPECT_EQ(PersistentStore::GetInt("Level", 1), 1);
  EXPECT_FALSE(panel->ActiveFlag());
  for (int i = 0; i < 10; ++i) world.Frame(0.02);
  EXPECT_EQ(PersistentStore::GetInt("Level", 1), 2);
  EXPECT_TRUE(panel->ActiveFlag());
  // Reads the store again from disk, so a value that was only set in memory would be lost here.
  PersistentStore::Reload();
  EXPECT_EQ(PersistentStore::GetInt("Level", 1), 2) << "written to the file";
  // A win loads no scene by itself; the player leaves through the panel.
  EXPECT_TRUE(loaded.empty());
}

TEST_F(GameManagerTest, AWinFromALevelAtTheIntLimitsStoresASensibleNextLevel) {
  // Anything below 1 is taken as level 1, so its next level is 2. INT_MAX stays as it is, because
  // adding one would overflow.
  const std::pair<int, int> cases[] = {
      {INT_MAX, INT_MAX}, {INT_MAX - 1, INT_MAX}, {INT_MIN, 2}, {0, 2}, {-1, 2}, {41, 42}};
  for (const auto& [stored, after] : cases) {
    SCOPED_TRACE("stored " + std::to_string(stored));
    PersistentStore::SetInt("Level", stored);
    Manager()->GameWin();
    // 1.1 s, enough for the delayed store to have happened.
    for (int i = 0; i < 55; ++i) world.Frame(0.02);
    EXPECT_EQ(PersistentStore::GetInt("Level", 1), after);
    for (SceneObject* root : world.RootObjects()) world.Destroy(root);
    world.Frame(0);
    GameManager::instance.Reset();
  }
}

TEST_F(GameManagerTest, LeavingWithinTheSecondAfterAWinKeepsTheOldLevel) {
  GameManager* manager = Manager();
  manager->GameWin();
  for (int i = 0; i < 20; ++i) world.Frame(0.02);
  manager->Home();
  // The player left at 0.4 s, so the store would have been due 0.6 s later. These 2 s give a write
  // that was not cancelled time to show up.
  for (int i = 0; i < 100; ++i) world.Frame(0.02);
  EXPECT_EQ(loaded, "Menu;");
  EXPECT_EQ(PersistentStore::GetInt("Level", 1), 1);
}

TEST_F(GameManagerTest, APlayerWhoArrivesAfterARivalLosesAndTheLevelStays) {
  PersistentStore::SetInt("Level", 3);
  GameManager* manager = Manager();
  // False means that a rival has already crossed the line, which turns the GameWin below into a
  // loss.
  manager->first = false;
  manager->GameWin();
  world.Frame(0.02);
  EXPECT_EQ(loaded, "GameOver;");
  EXPECT_EQ(RaceReport::Last(), RaceLoss::RivalFirst);
  EXPECT_EQ(Bridged(), std::vector<std::string>{"showInterstitialAdb(GameManager, vemmessage)"});
  // Waits 2 s, well past the delay of a real win, to show that no level is stored late.
  for (int i = 0; i < 100; ++i) world.Frame(0.02);
  EXPECT_EQ(PersistentStore::GetInt("Level", 1), 3);
}

TEST_F(GameManagerTest, ATrainAfterAWinStillLosesAndTheLevelGrewOnlyIfTheSecondWasOver) {
  struct Case {
    const char* name;
    int framesAfterWin;
    // 30 frames are 0.6 s, before the win is stored, so the level stays 1; 60 are 1.2 s, after it,
    // so the level is 2 and the loss does not take it back.
    int stored;
  } const cases[] = {{"WithinTheSecond", 30, 1}, {"AfterTheSecond", 60, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PersistentStore::SetInt("Level", 1);
    // The string only grows, so the load from the case before must go, or the comparison would see
    // two.
    loaded.clear();
    GameManager* manager = Manager();
    manager->GameWin();
    for (int i = 0; i < c.framesAfterWin; ++i) world.Frame(0.02);
    manager->GameOver();
    world.Frame(0.02);
    EXPECT_EQ(loaded, "GameOver;");
    EXPECT_EQ(PersistentStore::GetInt("Level", 1), c.stored);
    for (SceneObject* root : world.RootObjects()) world.Destroy(root);
    world.Frame(0);
  }
}

TEST_F(GameManagerTest, TwoTouchesInOneStepAskForOneAdvertisementAndOneSceneChange) {
  GameManager* manager = Manager();
  manager->GameOver();
  // Comes before any frame has run, so the scene change is still pending. The second call must be
  // ignored because of the first, not because the scene is gone.
  manager->GameOver();
  world.Frame(0.02);
  EXPECT_EQ(loaded, "GameOver;");
  EXPECT_EQ(Bridged(), std::vector<std::string>{"showInterstitialAdb(GameManager, vemmessage)"});
}

TEST_F(GameManagerTest, AfterThePlayersCrossingTheFinishIsGoneForTheRivalsBehind) {
  GameManager* manager = Manager();
  CarControl* car = PlayerCar({0, 0.75f, 0});
  AIcontrol* rival = Rival({3.5f, 0.75f, -12});
  // The line is 8 wide around x 1.75, from -2.25 to 5.75, so it spans both lanes. The rival at x
  // 3.5 could not pass beside it.
  Solid("Finish", {1.75f, 0.75f, 8}, {8, 3, 0.4f}, "Finish");
  script.KeyDown(Key::Space);
  // Stops as soon as the rival is past z 12, beyond the line at z 8; the 200 steps only bound the
  // wait if it never gets there.
  for (int i = 0; i < 200 && rival->GetTransform().Position().z < 12; ++i) Steps(1);
  EXPECT_TRUE(car->HasCrossedFinish());
  EXPECT_GT(rival->GetTransform().Position().z, 12) << "drove through where the line was";
  // Still true: the rival's later passage has not cost the player first place.
  EXPECT_TRUE(manager->first);
  EXPECT_TRUE(rival->IsEnabled());
}

TEST_F(GameManagerTest, TheButtonsLoadTheirScenes) {
  struct Case {
    const char* name;
    std::function<void(GameManager&, GameOverMenu&)> press;
    const char* scene;
  } const cases[] = {
      {"RestartReloadsTheRaceByIndex", [](GameManager& m, GameOverMenu&) { m.Restart(); }, "Game;"},
      {"HomeGoesToTheMenu", [](GameManager& m, GameOverMenu&) { m.Home(); }, "Menu;"},
      {"TryAgainReplaysTheRace", [](GameManager&, GameOverMenu& g) { g.LoadLevel(); }, "Game;"},
      {"MainMenu", [](GameManager&, GameOverMenu& g) { g.MainMenu(); }, "Menu;"},
  };
  // Gives the world a current scene before the buttons are pressed. This load is recorded as well,
  // which is why each case clears the string first.
  world.LoadSceneNow("Game");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loaded.clear();
    GameManager* manager = Manager();
    auto* page = world.CreateObject("Page")->AddComponent<GameOverMenu>();
    c.press(*manager, *page);
    world.Frame(0.02);
    EXPECT_EQ(loaded, c.scene);
  }
}

// ---------------------------------------------------------------- the menu

class MenuManagerTest : public test::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    // Records addresses instead of opening them. The function holds this fixture's pointer, so
    // TearDown must remove it before the fixture is destroyed.
    WebLink::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    WebLink::SetOpener({});
    RaceFixture::TearDown();
  }
  // Builds a menu and runs its start. The fields are set before the frame because the start writes
  // the stored level into the label. A further call adds another menu and moves label to the new
  // one.
  MenuManager* Menu() {
    SceneObject* go = world.CreateObject("Menu");
    label = world.CreateObject("Level")->AddComponent<UiText>();
    auto* menu = go->AddComponent<MenuManager>();
    menu->CurrentLevelText = Ref<UiText>(label);
    menu->RateUsUrl = "https://www.example.com/more";
    menu->ShareLink = "https://www.example.com/race";
    world.Frame(0);
    return menu;
  }
  UiText* label = nullptr;
  std::vector<std::string> opened;
};

TEST_F(MenuManagerTest, ShowsTheStoredLevelAndStartsAnalyticsEachTimeItOpens) {
  // 0 stands for nothing stored and has to come first: the key is not deleted between cases, so
  // after 1 or 7 there would be a stored level.
  for (int stored : {0, 1, 7}) {
    SCOPED_TRACE(stored);
    if (stored) PersistentStore::SetInt("Level", stored);
    // Leaves only the calls of the menu about to open, so the comparison below proves exactly one
    // analytics start per opening.
    Bridged().clear();
    MenuManager* menu = Menu();
    EXPECT_EQ(menu->StoredLevel(), stored ? stored : 1);
    EXPECT_EQ(label->text, std::to_string(stored ? stored : 1));
    EXPECT_EQ(Bridged(), std::vector<std::string>{"tdinit(" + AndroidSettings::analyticsAppId + ", " +
                                                  AndroidSettings::analyticsChannel + ")"});
  }
}

TEST_F(MenuManagerTest, AStoredLevelAtTheIntLimitsShowsAsTheRacePlaysIt) {
  // The same limits as in the race: below 1 shows 1, and the largest int is shown unchanged.
  const std::pair<int, const char*> cases[] = {{INT_MIN, "1"}, {-1, "1"}, {0, "1"}, {INT_MAX, "2147483647"}};
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    PersistentStore::SetInt("Level", stored);
    Menu();
    EXPECT_EQ(label->text, shown);
    for (SceneObject* root : world.RootObjects()) world.Destroy(root);
    world.Frame(0);
  }
}

TEST_F(MenuManagerTest, MoreGamesOpensOnlyAWebAddress) {
  MenuManager* menu = Menu();
  menu->MoreGames();
  EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/more"});
  // An empty address, two schemes that are not web ones, one with no host and one with a space in
  // it. The count stays at 1, the good address opened above.
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b"}) {
    SCOPED_TRACE(bad);
    menu->RateUsUrl = bad;
    menu->MoreGames();
    EXPECT_EQ(opened.size(), 1u);
  }
}

TEST_F(MenuManagerTest, PlayLoadsTheRaceAndShareSendsTheTextAndLinkAfterTheFrame) {
  MenuManager* menu = Menu();
  // The load is only asked for here and happens in the frame below, so the share calls that follow
  // still reach a live menu.
  menu->LoadLevel();
  const std::string share = "share(Install this amazing Game, https://www.example.com/race)";
  // Removes the analytics call made when the menu opened, which would otherwise break the check
  // for emptiness.
  Bridged().clear();
  menu->OnAndroidTextSharingClick();
  menu->OnAndroidTextSharingClick();
  // This call and the next add nothing to the bridge: of the four calls only the two Android
  // clicks give a share.
  menu->Share();
  menu->OniOSTextSharingClick();
  EXPECT_TRUE(Bridged().empty()) << "not within the frame of the click";
  world.Frame(0.02);
  EXPECT_EQ(Bridged(), (std::vector<std::string>{share, share})) << "one share per press";
  EXPECT_EQ(loaded, "Game;");
}

TEST_F(MenuManagerTest, AdEventsAreReportedByTheirCode) {
  MenuManager* menu = Menu();
  // Called directly, without the message queue. A message with a known code is logged once; one
  // without leaves no entry that repeats its text.
  menu->vemmessage("code 20004");
  EXPECT_EQ(Count("code 20004"), 1);
  menu->vemmessage("nothing known");
  EXPECT_EQ(Count("nothing known"), 0);
}

}  // namespace
}  // namespace grel
