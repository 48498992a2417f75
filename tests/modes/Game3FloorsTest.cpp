/*
 * Checks how a climb of floors is built from a library of patterns, how one floor gives way to the
 * next, how swipes and taps steer on a floor turned half round, and how the camera is fitted. A
 * test loads the scene first, then fills the library, then changes lists or settings, and as a
 * rule runs to the menu last, because the introductory floor is laid and the camera fitted on the
 * way there. Later floors come either from a direct build in the second container or from a real
 * change of floor. Both containers' patterns sit in one list in the mode, so the tests tell the
 * floors apart by each pattern's parent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "modes/FloorModeFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiText.h"
#include "tileworld/Bullet.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

// The helpers here are shared by the plain tests and by the parameterized classes derived further
// down. They work on the loaded scene, so LoadScene has to come before them.
class Game3FloorsTest : public test::FloorModeFixture {
 protected:
  // The result of Find is dereferenced unchecked, so the scene must be loaded and still hold the
  // container.
  Transform* FloorA() { return &Find("FloorA")->GetTransform(); }
  Transform* FloorB() { return &Find("FloorB")->GetTransform(); }

  // The names of the patterns laid under `container`, in placement order.
  std::vector<std::string> LaidUnder(Transform* container) {
    // Names are copied out, so the result stays valid after the floor is cleared. A container with
    // nothing laid gives an empty vector, which the tests use as the sign of a cleared floor.
    std::vector<std::string> names;
    // An entry may be null, so it is tested before its parent is read. The parent test keeps out
    // the other container's floor: after BuildFloor the list still holds the introductory pattern
    // under the first container.
    for (const auto& p : mode->SpawnedPatterns())
      if (p && p->Parent() == container) names.push_back(p->GetSceneObject().Name());
    return names;
  }

  // An enemy pattern of one row holding no enemy, for every enemy list.
  void AddEnemyPatterns(int enemyCount) {
    // This is the tail of the settings text handed to MakePattern. With enemyCount 1, the easy
    // list's pattern gets ", enemyType: Easy, enemyCount: 1".
    const std::string count = ", enemyCount: " + std::to_string(enemyCount);
    struct List {
      // Used twice: as the value of the enemyType setting and as the end of the pattern's name.
      // "Hard_Boss" gives a pattern named "EnemyHard_Boss", and that name is how a test sees which
      // list a laid pattern came from.
      const char* enemyType;
      PatternLoader::TemplateList* list;
      // Goes with the list above it: AddEntranceTemplate gets both, and a test that empties one of
      // them empties the other as well.
      std::vector<int>* entrances;
    };
    // One template per list leaves the draw from a list no choice, so the name that turns up
    // depends on the list that was asked and not on the seed.
    for (const List& l : {List{"Easy", &loader->enemyEasyPatterns, &loader->enemyEasyPatterns_Entrances},
                          List{"Easy_Boss", &loader->enemyEasyBossPatterns, &loader->enemyEasyBossPatterns_Entrances},
                          List{"Medium", &loader->enemyMediumPatterns, &loader->enemyMediumPatterns_Entrances},
                          List{"Medium_Boss", &loader->enemyMediumBossPatterns,
                               &loader->enemyMediumBossPatterns_Entrances},
                          List{"Hard", &loader->enemyHardPatterns, &loader->enemyHardPatterns_Entrances},
                          List{"Hard_Boss", &loader->enemyHardBossPatterns, &loader->enemyHardBossPatterns_Entrances}})
      AddEntranceTemplate(*l.list, *l.entrances,
                          MakePattern(std::string("Enemy") + l.enemyType, "Enemy", "#",
                                      ", enemyType: " + std::string(l.enemyType) + count));
  }

  // Builds one floor with the rules of floor `floorNumber` in the second container, directly.
  std::vector<std::string> BuildFloor(int floorNumber) {
    // Calls CreateFloor without NextLevel, so no slide starts and nothing is cleared. Container 1
    // is FloorB, which leaves the introductory floor in FloorA alone. A second call without
    // clearing in between would return the names of both builds together.
    mode->floor = floorNumber;
    mode->currentPatternContainer = 1;
    mode->CreateFloor();
    return LaidUnder(FloorB());
  }

  // The menu, the overlay gone, and tap to start.
  void StartClimb() {
    // The wait of 1.1 s lets the overlay go before the game starts, so that a tap or swipe sent
    // afterwards reaches the board. The two frames after StartGame let the start take effect.
    RunUntilMenu();
    RunSeconds(1.1);
    mode->StartGame();
    game->Run(2);
  }

  // Runs until the change of floor is over (at most 3 s).
  void FinishChangeOfFloor() {
    for (int i = 0; i < 180 && mode->InterFloorTransition(); ++i) game->Run(1);
    // A fatal assertion in a helper returns from the helper and not from the test, so after a
    // failure here the calling test still runs on.
    ASSERT_FALSE(mode->InterFloorTransition());
  }
};

// Pins down the state the later tests start from: one pattern in the first container, the
// character riding inside that container, and input held back until the game is started.
TEST_F(Game3FloorsTest, TheIntroductoryFloorIsLaidInTheFirstContainerTurnedHalfRoundWithTheCharacterOnItsStart) {
  LoadScene();
  FillLibrary();
  RunUntilMenu();
  ASSERT_EQ(mode->SpawnedPatterns().size(), 1u);
  Transform* intro = mode->SpawnedPatterns()[0].Get();
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->GetSceneObject().Name(), "Intro");
  EXPECT_EQ(intro->Parent(), FloorA());
  EXPECT_EQ(intro->LocalPosition(), Vec3(0, 0, 2.5f * 2)) << "five rows from row 0: the middle at row 2.5";
  // MakePattern's goal comes first in its row text and its start last. The half turn is what puts
  // the start at the near end and the goal at the far end, as checked at the bottom of this test.
  EXPECT_NEAR(glm::length(intro->Forward() - Vec3(0, 0, -1)), 0, 1e-5f) << "turned 180 degrees about y";
  EXPECT_EQ(mode->NewPatternStartZ(), 5);
  EXPECT_EQ(mode->SpawnedPatternEntrances(), std::vector<int>{8});

  ASSERT_TRUE(mode->activeCharacter);
  Transform& character = *mode->activeCharacter;
  // Being under the container matters for the change of floor: when the container slides, the
  // character is carried along with it.
  EXPECT_EQ(&character.Root(), FloorA()) << "the character starts inside the first container";
  SceneObject* start = game->world.FindByName("Start_Symbol");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(character.Position(), start->GetTransform().Position() + Vec3(0, PatternSettings::playerYOffset, 0));
  EXPECT_EQ(mode->InitialCharacterZPosition(), character.Position().z);
  GrelPlayerController* player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->lives, 3);
  EXPECT_EQ(player->movementStyle, GrelCharacterController::MovementStyle::DISCRETE_JUMP);
  EXPECT_FALSE(player->activate) << "the player waits for tap to start";
  // A half turn about y reverses both x and z, so both input axes are flipped to match. The swipe
  // tests below check the result on the screen.
  EXPECT_TRUE(GrelCharacterController::flipVerticalInput);
  EXPECT_TRUE(GrelCharacterController::flipHorizontalInput);
  // The start cell is at the near end, world -z; the goal at the far end, world +z.
  SceneObject* goal = nullptr;
  // The goal is known by the tag on its cell's object, so the pattern's cells are searched for it.
  // The start has a named symbol and can be found by name.
  for (GroundCollider* cell : intro->GetSceneObject().FindAllInChildren<GroundCollider>())
    if (cell->GetSceneObject().HasTag("Goal")) goal = &cell->GetSceneObject();
  ASSERT_NE(goal, nullptr);
  EXPECT_GT(goal->GetTransform().Position().z, start->GetTransform().Position().z);
}

// Lengths 5, 4 and 7 are chosen so that odd and even patterns meet on both sides. Each list is
// reduced to a single template, which fixes the order laid whatever the seed.
TEST_F(Game3FloorsTest, PatternsAreLaidEndToEndAlongPlusZWhetherTheirLengthIsOddOrEven) {
  LoadScene();
  FillLibrary();
  loader->startPatterns.clear();
  loader->startPatterns.emplace_back(MakePattern("Start5", "Start", "####S"));
  loader->easyPatterns.clear();
  loader->easyPatterns_Entrances.clear();
  AddEntranceTemplate(loader->easyPatterns, loader->easyPatterns_Entrances, MakePattern("Easy4", "Easy", "####"));
  loader->endPatterns.clear();
  loader->endPatterns.emplace_back(MakePattern("End7", "End", "X######"));
  // Nine is just the start's 5 rows plus the easy pattern's 4: after the start the floor is still
  // short, after one easy pattern it is long enough, and the end follows.
  mode->minBoardLength = 9;
  RunUntilMenu();

  ASSERT_EQ(BuildFloor(1), (std::vector<std::string>{"Start5", "Easy4", "End7"}));
  EXPECT_EQ(FloorB()->LocalPosition(), Vec3(0, 0, 30 * 2)) << "a new floor waits 30 tiles along";
  struct Expected {
    float z;  // world units from the container
  };
  // Rows 0-5 (middle 2.5), 5-9 (an even pattern's middle cell is half a row past its middle:
  // 6.5), 9-16 (12.5); two world units a row.
  const Expected expected[] = {{5}, {13}, {25}};
  // Advances for the second container's patterns alone, since the introductory pattern is skipped.
  // The ASSERT on the three names above keeps it inside the three expected values.
  std::size_t i = 0;
  for (const auto& p : mode->SpawnedPatterns()) {
    if (!p || p->Parent() != FloorB()) continue;
    SCOPED_TRACE(p->GetSceneObject().Name());
    EXPECT_EQ(p->LocalPosition(), Vec3(0, 0, expected[i++].z));
  }
  // 5 + 4 + 7 rows: the end pattern counts towards the length too.
  EXPECT_EQ(mode->NewPatternStartZ(), 16) << "the floor's length in rows";
}

// One case of the floor rules: the floor to build and the names of the ground and enemy patterns
// that must both turn up between its start and its end.
struct FloorRule {
  const char* name;
  int floor;
  const char* plain;
  const char* enemy;  // null: no enemy pattern may come (no budget)
  int bossInterval = 5;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages in
// place of the struct's raw bytes. It must stay in the namespace of the type.
void PrintTo(const FloorRule& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the test base class, so only the parameter interface is added
// here. TestWithParam would bring in a second test base.
class Game3FloorRulesTest : public Game3FloorsTest, public ::testing::WithParamInterface<FloorRule> {};

// Compares the sets of names, so a missing kind fails as surely as a kind from the wrong list.
// Floor 15, for instance, must mix "Hard" ground with "EnemyMedium_Boss" and nothing else.
TEST_P(Game3FloorRulesTest, FloorsAreBuiltFromTheListsTheirNumberAsks) {
  const FloorRule& rule = GetParam();
  LoadScene();
  FillLibrary();
  AddEnemyPatterns(0);  // costs nothing: every choice with a budget may take one
  // A long floor gives the choice between ground and enemy many turns. On a short one a kind might
  // fail to come up by chance and the comparison of sets would fail.
  mode->minBoardLength = 60;
  // The interval cases turn on multiples: 10 is a multiple of -5 and 9 is not, so the first must
  // be a boss floor and the second must not. Zero has no such multiples and must not be divided
  // by.
  mode->floorIntervalTillBoss = rule.bossInterval;
  RunUntilMenu();
  const std::vector<std::string> laid = BuildFloor(rule.floor);
  // Also guards the range below: with fewer than two names, begin + 1 would pass end - 1.
  ASSERT_GE(laid.size(), 3u);
  EXPECT_EQ(laid.front(), "Start");
  EXPECT_EQ(laid.back(), "End");
  std::set<std::string> kinds(laid.begin() + 1, laid.end() - 1);
  std::set<std::string> expected{rule.plain};
  // A null must not reach the set, since a std::string cannot be made from it. Leaving it out also
  // makes the comparison fail if an enemy pattern comes on a floor without a budget.
  if (rule.enemy) expected.insert(rule.enemy);
  EXPECT_EQ(kinds, expected);
}

// Easy index 5, medium band 10, a boss every fifth floor (the defaults).
INSTANTIATE_TEST_SUITE_P(
    Floors, Game3FloorRulesTest,
    ::testing::Values(FloorRule{"FloorOneHasNoEnemyBudget", 1, "Easy", nullptr},
                      FloorRule{"FloorFourIsEasy", 4, "Easy", "EnemyEasy"},
                      FloorRule{"FloorFiveHasMediumGroundAndAnEasyBoss", 5, "Medium", "EnemyEasy_Boss"},
                      FloorRule{"FloorSixIsMedium", 6, "Medium", "EnemyMedium"},
                      FloorRule{"FloorTenHasAMediumBoss", 10, "Medium", "EnemyMedium_Boss"},
                      FloorRule{"FloorFifteenHasHardGroundAndAMediumBoss", 15, "Hard", "EnemyMedium_Boss"},
                      FloorRule{"FloorSixteenIsHard", 16, "Hard", "EnemyHard"},
                      FloorRule{"FloorTwentyHasAHardBoss", 20, "Hard", "EnemyHard_Boss"},
                      FloorRule{"ABossIntervalOfZeroMakesNoBossFloors", 10, "Medium", "EnemyMedium", 0},
                      FloorRule{"ANegativeBossIntervalStillMakesItsMultiplesBossFloors", 10, "Medium",
                                "EnemyMedium_Boss", -5},
                      FloorRule{"ANegativeBossIntervalLeavesOtherFloorsPlain", 9, "Medium", "EnemyMedium", -5}),
    [](const ::testing::TestParamInfo<FloorRule>& info) { return std::string(info.param.name); });

// With a cost of 1 the number of enemy patterns equals the budget, the logarithm rounded down:
// floors 2 and 3 give 1, floors 4 to 7 give 2, floor 8 gives 3. Floor 1 gives 0.
TEST_F(Game3FloorsTest, TheEnemyBudgetIsTheFloorsBaseTwoLogarithmAndEachEnemyPatternSpendsItsCount) {
  LoadScene();
  FillLibrary();
  AddEnemyPatterns(1);
  mode->minBoardLength = 80;  // enough choices for every budget to be spent
  RunUntilMenu();
  struct Case {
    int floor;
    int enemyPatterns;
  };
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{7, 2}, Case{8, 3}}) {
    SCOPED_TRACE("floor " + std::to_string(c.floor));
    const std::vector<std::string> laid = BuildFloor(c.floor);
    int enemies = 0;
    // rfind with position 0 can match only at the start of the name, so this adds 1 for each name
    // that begins with "Enemy".
    for (const std::string& name : laid) enemies += name.rfind("Enemy", 0) == 0;
    EXPECT_EQ(enemies, c.enemyPatterns);
    mode->ClearPrevPattern();  // clears the first container's floor; the second's is cleared below
    // With the first container current, the second counts as the previous one and is cleared.
    // Otherwise the next case would count this floor's patterns as well. BuildFloor sets the index
    // back to 1.
    mode->currentPatternContainer = 0;
    mode->ClearPrevPattern();
  }
}

// The cost is not compared with what is left: floor 4 has a budget of 2, the first enemy pattern
// costs 5 and is laid all the same, and the budget is then used up. So one comes, not none and not
// two.
TEST_F(Game3FloorsTest, AnEnemyPatternDearerThanTheBudgetEndsTheEnemiesOfTheFloor) {
  LoadScene();
  FillLibrary();
  AddEnemyPatterns(5);
  mode->minBoardLength = 80;
  RunUntilMenu();
  const std::vector<std::string> laid = BuildFloor(4);  // budget 2
  int enemies = 0;
  for (const std::string& name : laid) enemies += name.rfind("Enemy", 0) == 0;
  EXPECT_EQ(enemies, 1);
}

// AddEnemyPatterns is not called here, so the enemy lists hold nothing of their own. A turn that
// asks them must still lay ground, or the floor would stop growing.
TEST_F(Game3FloorsTest, AnEnemyQueryThatGivesNothingLeavesTheChoiceToThePlainQuery) {
  LoadScene();
  FillLibrary();
  loader->connectorPatterns.clear();  // the enemy lists fall back to connectors: none here either
  mode->minBoardLength = 20;
  RunUntilMenu();
  const std::vector<std::string> laid = BuildFloor(8);  // budget 3, medium ground
  ASSERT_GE(laid.size(), 3u);
  EXPECT_EQ(std::set<std::string>(laid.begin() + 1, laid.end() - 1), std::set<std::string>{"Medium"});
  // The start's 3 rows and 17 rows of medium ground make the 20 asked for, and the end adds 3
  // more.
  EXPECT_EQ(mode->NewPatternStartZ(), 3 + 17 + 3) << "the floor still reaches its length and its end";
}

// The flags say which parts of the library are kept, and laid holds the names the floor must have
// when the build gives up.
struct ShortLibrary {
  const char* name;
  bool start, end, ground;
  std::vector<std::string> laid;
};
void PrintTo(const ShortLibrary& c, std::ostream* os) { *os << c.name; }

class Game3ShortLibraryTest : public Game3FloorsTest, public ::testing::WithParamInterface<ShortLibrary> {};

TEST_P(Game3ShortLibraryTest, AFloorTheLibraryCannotFinishEndsWithAnErrorInsteadOfLooping) {
  const ShortLibrary& c = GetParam();
  LoadScene();
  FillLibrary();
  if (!c.start) loader->startPatterns.clear();
  if (!c.end) loader->endPatterns.clear();
  // Connectors go as well as the easy patterns, so that nothing can stand in for the missing
  // ground. Medium and hard patterns stay, and floor 1 must not reach for them.
  if (!c.ground) {
    loader->easyPatterns.clear();
    loader->easyPatterns_Entrances.clear();
    loader->connectorPatterns.clear();
  }
  RunUntilMenu();
  // What was laid before the gap stays in place. Without a start nothing is laid, even though
  // ground and end are there.
  EXPECT_EQ(BuildFloor(1), c.laid);
  EXPECT_TRUE(Log::Contains("the floor ends there", LogLevel::Error));
}

// In the NoEnd case the start's 3 rows and ten easy patterns of one row make 13 rows, the full
// length before an end, so the build stops only at the missing end. The last argument names each
// case; GoogleTest accepts only letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(
    Libraries, Game3ShortLibraryTest,
    ::testing::Values(ShortLibrary{"NoStart", false, true, true, {}},
                      ShortLibrary{"NoEnd", true, false, true,
                                   {"Start", "Easy", "Easy", "Easy", "Easy", "Easy", "Easy", "Easy", "Easy", "Easy",
                                    "Easy"}},
                      ShortLibrary{"NoGround", true, true, false, {"Start"}}),
    [](const ::testing::TestParamInfo<ShortLibrary>& info) { return std::string(info.param.name); });

// Read with the next test: the cap is there to stop a floor that does not grow, and must not cut
// short one that is merely long.
TEST_F(Game3FloorsTest, AFloorOfMoreOneRowPatternsThanTheCapIsStillLaidToItsEnd) {
  LoadScene();
  FillLibrary();
  // The start covers 3 rows and each easy pattern one, so the floor needs 2 * cap - 3 easy
  // patterns, and with start and end it holds 2 * cap - 1 in all.
  mode->minBoardLength = 2 * Game3::kMaxPatternsPerFloor;
  RunUntilMenu();
  const std::vector<std::string> laid = BuildFloor(1);
  ASSERT_FALSE(laid.empty());
  EXPECT_GT(laid.size(), std::size_t(Game3::kMaxPatternsPerFloor));
  EXPECT_EQ(laid.back(), "End");
  EXPECT_EQ(mode->NewPatternStartZ(), float(mode->minBoardLength + 3)) << "the rows asked for, then the end's";
  EXPECT_FALSE(Log::Contains("Game3", LogLevel::Error));
}

TEST_F(Game3FloorsTest, AFloorWhosePatternsAddNoLengthEndsAtTheCapWithAnError) {
  LoadScene();
  FillLibrary();
  // The templates themselves are changed, before any floor is built from them. With zero rows each
  // easy pattern leaves the length at the start's 3, so the length alone would never end the
  // build.
  for (const auto& t : loader->easyPatterns) t->GetComponent<Pattern>()->gridZ = 0;
  RunUntilMenu();
  const std::vector<std::string> laid = BuildFloor(1);
  // The start counts towards the cap: one start and then cap - 1 easy patterns.
  ASSERT_EQ(laid.size(), std::size_t(Game3::kMaxPatternsPerFloor));
  EXPECT_EQ(laid.front(), "Start");
  EXPECT_EQ(laid.back(), "Easy") << "the floor never got its length, so no end";
  EXPECT_TRUE(Log::Contains("is still short", LogLevel::Error));
}

TEST_F(Game3FloorsTest, ReachingTheGoalSilencesTheSoundsOfTheOldFloorOnly) {
  LoadScene();
  FillLibrary();
  RunUntilMenu();
  mode->StartGame();
  ASSERT_NE(mode->coinPickupAudioClip, nullptr);
  // Makes a looping source under the given parent. Looping matters: a sound that could run out by
  // itself would prove nothing about being silenced.
  auto hum = [&](const char* name, Transform* parent) {
    AudioSource* source = game->world.CreateObject(name, parent)->AddComponent<AudioSource>();
    source->clip = mode->coinPickupAudioClip;
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << name;
    return source;
  };
  ASSERT_FALSE(mode->SpawnedPatterns().empty());
  AudioSource* onOldFloor = hum("OldFloorHum", mode->SpawnedPatterns()[0].Get());
  AudioSource* onNewContainer = hum("NewContainerHum", FloorB());
  AudioSource* elsewhere = hum("Elsewhere", nullptr);
  // No frame is run before the checks, so the old floor's sounds must stop within this call and
  // not when the floor is cleared later.
  mode->NextLevel();
  EXPECT_FALSE(onOldFloor->IsPlaying());
  EXPECT_TRUE(onNewContainer->IsPlaying());
  EXPECT_TRUE(elsewhere->IsPlaying());
}

// Follows one whole change of floor: built and waiting at z 60, sliding, the character handed over
// half-way, the old floor cleared, and the player free to move again.
TEST_F(Game3FloorsTest, ReachingTheGoalSlidesTheNextFloorInMovesTheCharacterAtHalfTimeAndClearsTheOldFloorAtTheEnd) {
  LoadScene();
  FillLibrary();
  RunUntilMenu();
  StartClimb();
  Transform& character = *mode->activeCharacter;

  // Frames of a quarter of the usual sixtieth of a second, so the two moments can be measured to
  // within about 0.01 s.
  const double dt = 1.0 / 240;
  ASSERT_NE(GrelManager::instance.Get(), nullptr);
  GrelManager::instance->EndLevel();  // as the player on the goal cell does
  EXPECT_EQ(mode->currentPatternContainer, 1);
  EXPECT_TRUE(mode->InterFloorTransition());
  // The number has already gone up, yet the floor checked next follows the rules of floor 1: the
  // build uses the old number.
  EXPECT_EQ(mode->floor, 2);
  EXPECT_EQ(LaidUnder(FloorB()), (std::vector<std::string>{"Start", "Easy", "Easy", "Easy", "Easy", "Easy", "Easy",
                                                            "Easy", "Easy", "Easy", "Easy", "End"}))
      << "built with the rules of floor 1: easy ground, no enemy budget, 13 rows before the end";
  EXPECT_EQ(FloorB()->LocalPosition().z, 60);
  UiText* caption = FindComponent<UiText>("Canvas/Hud/Floor/Text");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "FLOOR 1") << "the caption changes with the character";

  // A negative value means not seen yet. If an event never comes within 1.5 s it stays at -1 and
  // the check of its time fails.
  double moved = -1, cleared = -1;
  for (double t = dt; t < 1.5 && cleared < 0; t += dt) {
    game->world.Frame(dt);
    if (moved < 0 && &character.Root() == FloorB()) moved = t;
    if (cleared < 0 && LaidUnder(FloorA()).empty()) cleared = t;
  }
  EXPECT_NEAR(moved, 0.875 * 0.5, 2 * dt) << "the character goes over half-way through";
  EXPECT_NEAR(cleared, 0.875, 3 * dt) << "the old floor goes when the new one has slid in";
  EXPECT_FALSE(mode->InterFloorTransition());
  EXPECT_EQ(FloorB()->LocalPosition().z, 0);
  // Both containers move by the same -60: the new one from 60 to 0, the old one from 0 to -60.
  EXPECT_EQ(FloorA()->LocalPosition().z, -60) << "the old container has slid out";
  EXPECT_EQ(LaidUnder(FloorB()).size(), 12u) << "the new floor stays";
  EXPECT_EQ(mode->SpawnedPatternEntrances().size(), 12u);
  EXPECT_EQ(caption->text, "FLOOR 2");

  GrelPlayerController* player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->activate) << "the player may move again";
  ASSERT_NE(player->StandCell(), nullptr);
  EXPECT_TRUE(player->StandCell()->GetSceneObject().HasTag("Start"));
  EXPECT_EQ(&character.Root(), FloorB()) << "the character rides the new floor";
  // The starting z is taken afresh for each floor; the value from the old floor would not fit the
  // character's new place.
  EXPECT_EQ(mode->InitialCharacterZPosition(), character.Position().z);
}

TEST_F(Game3FloorsTest, TheContainersTakeTurns) {
  LoadScene();
  FillLibrary();
  RunUntilMenu();
  mode->StartGame();
  // The introductory floor is in container 0, so the first change goes to 1. The third change uses
  // container 1 again, which shows that a container that slid out can be filled and slid in a
  // second time.
  for (int expected : {1, 0, 1}) {
    SCOPED_TRACE("to container " + std::to_string(expected));
    mode->NextLevel();
    EXPECT_EQ(mode->currentPatternContainer, expected);
    FinishChangeOfFloor();
    EXPECT_FALSE(LaidUnder(expected == 1 ? FloorB() : FloorA()).empty());
    EXPECT_TRUE(LaidUnder(expected == 1 ? FloorA() : FloorB()).empty());
  }
  // Floor 1 and three changes.
  EXPECT_EQ(mode->floor, 4);
}

TEST_F(Game3FloorsTest, ClearingTheOldFloorTakesItsEnemiesBulletsAndClaimsAndGivesItsModelsBackToThePool) {
  LoadScene();
  FillLibrary();
  loader->introductoryPatterns.clear();
  // The "e" puts one enemy on the floor between goal and start; the count of controllers below
  // confirms it before the test relies on it.
  loader->introductoryPatterns.emplace_back(MakePattern("Intro", "Introductory", "X#e#S"));
  RunUntilMenu();
  mode->StartGame();
  game->Run(2);
  ASSERT_EQ(game->world.FindComponents<GrelAIController>().size(), 1u);
  // Held through a Ref, which tests false once the object is destroyed; a plain pointer would be
  // left dangling.
  Ref<SceneObject> enemy(&game->world.FindComponents<GrelAIController>()[0]->GetSceneObject());
  GrelObjectPool* pool = GrelObjectPool::instance.Get();
  ASSERT_NE(pool, nullptr);
  SceneObject* bulletTemplate = TemplateStore::Load("Templates/Projectiles/Bullet");
  ASSERT_NE(bulletTemplate, nullptr);
  Transform* bullet = pool->SpawnObject(&bulletTemplate->GetTransform());
  ASSERT_NE(bullet, nullptr);
  bullet->SetPosition({0, 40, 200});  // clear of both floors and their slides
  bullet->GetSceneObject().SetActive(true);
  ASSERT_NE(bullet->GetSceneObject().GetComponent<Bullet>(), nullptr);
  bullet->GetSceneObject().GetComponent<Bullet>()->moveSpeed = 0;  // in flight for good

  // Models and cells are collected before the change, because clearing takes the models away from
  // their tiles and they could no longer be reached through the pattern.
  std::vector<Ref<Transform>> oldModels;
  std::vector<Ref<GroundCollider>> oldCells;
  for (LevelTiles* tile : mode->SpawnedPatterns()[0]->GetSceneObject().FindAllInChildren<LevelTiles>()) {
    ASSERT_TRUE(tile->myPrefab);
    oldModels.emplace_back(tile->myPrefab.Get());
  }
  for (GroundCollider* cell : mode->SpawnedPatterns()[0]->GetSceneObject().FindAllInChildren<GroundCollider>())
    oldCells.emplace_back(cell);

  mode->NextLevel();
  FinishChangeOfFloor();
  game->Run(1);  // destruction takes effect at the end of a frame
  EXPECT_FALSE(enemy) << "the old floor's enemy is gone, not parked with its cell";
  EXPECT_FALSE(bullet->GetSceneObject().ActiveFlag()) << "bullets in flight go back to the pool";
  EXPECT_EQ(bullet->Parent(), &pool->GetTransform());
  // Without this, an empty list would let the loop below pass without checking a model.
  ASSERT_FALSE(oldModels.empty());
  for (const auto& model : oldModels) {
    ASSERT_TRUE(model) << "pooled models outlive their pattern";
    EXPECT_EQ(model->Parent(), &pool->GetTransform());
    EXPECT_FALSE(model->GetSceneObject().ActiveFlag());
  }
  for (const auto& cell : oldCells) {
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->occupied) << "no claim is left on a parked cell";
  }
  EXPECT_TRUE(LaidUnder(FloorA()).empty());
  EXPECT_FALSE(LaidUnder(FloorB()).empty());
}

// ---- input on a turned floor ----

struct Swipe {
  const char* name;
  // Must have length 1, because its dot product with the normalized movement is compared with 0.9
  // as a cosine.
  Vec2 direction;  // on the screen, y up
};
void PrintTo(const Swipe& c, std::ostream* os) { *os << c.name; }

class Game3SwipeTest : public Game3FloorsTest, public ::testing::WithParamInterface<Swipe> {};

TEST_P(Game3SwipeTest, ASwipeMovesTheCharacterTheWayItPointsOnTheScreen) {
  const Swipe& swipe = GetParam();
  LoadScene();
  FillLibrary();
  loader->introductoryPatterns.clear();
  // The start stands inside the row and not at its end, so there is ground to step on towards the
  // goal and away from it.
  loader->introductoryPatterns.emplace_back(MakePattern("Block", "Introductory", "X##S##", "", true));
  StartClimb();
  Transform& character = *mode->activeCharacter;
  const Vec3 from = OnScreen(character.Position());
  const Vec2 centre(640, 360);
  game->script.Swipe(centre, centre + swipe.direction * 200.0f, 4);
  game->Run(60);
  const Vec3 to = OnScreen(character.Position());
  const Vec2 moved(to.x - from.x, to.y - from.y);
  // Stops the test before normalize if the character stayed put, since a zero vector has no
  // direction.
  ASSERT_GT(glm::length(moved), 40.0f) << "the character stepped";
  // A cosine above 0.9 allows about 26 degrees, which leaves room for perspective but not for a
  // step along the wrong axis.
  EXPECT_GT(glm::dot(glm::normalize(moved), swipe.direction), 0.9f)
      << "moved by (" << moved.x << ", " << moved.y << ") on the screen";
}

INSTANTIATE_TEST_SUITE_P(Directions, Game3SwipeTest,
                         ::testing::Values(Swipe{"Right", {1, 0}}, Swipe{"Left", {-1, 0}}, Swipe{"Up", {0, 1}},
                                           Swipe{"Down", {0, -1}}),
                         [](const ::testing::TestParamInfo<Swipe>& info) { return std::string(info.param.name); });

// A tap has no direction of its own, so it must mean one step forward: one tile along +z, which
// the camera shows as a move to the right.
TEST_F(Game3FloorsTest, ATapMovesTheCharacterTowardsTheGoalAtTheScreensRight) {
  LoadScene();
  FillLibrary();
  StartClimb();
  Transform& character = *mode->activeCharacter;
  const Vec3 from = character.Position();
  game->script.Tap(640, 360);
  game->Run(60);
  EXPECT_NEAR(character.Position().z - from.z, PatternSettings::tiledSize, 1e-4f);
  EXPECT_GT(OnScreen(character.Position()).x, OnScreen(from).x);
}

// ---- the camera ----

TEST_F(Game3FloorsTest, AFloorThatFitsKeepsTheCameraAboveItsMiddle) {
  LoadScene();
  FillLibrary();
  RunUntilMenu();
  EXPECT_FALSE(mode->FloorOverflowsCameraBounds());
  // Half of the introductory floor's five rows at two units a row, so 5 units along z from the
  // camera's first place.
  const Vec3 middle = mode->InitialCameraPosition() + Vec3(0, 0, 5 * 0.5f * 2);
  EXPECT_EQ(Camera::Primary()->GetTransform().Position(), middle);
  EXPECT_EQ(mode->MinCameraPosition(), middle);
  EXPECT_EQ(mode->MaxCameraPosition(), middle);
  RunSeconds(1.1);
  mode->StartGame();
  const Vec3 start = mode->activeCharacter->Position();
  game->script.Tap(640, 360);
  game->Run(60);
  // Needed for the next check to mean anything: a camera that stays put shows nothing if the
  // character did not move.
  ASSERT_NE(mode->activeCharacter->Position(), start) << "the character stepped";
  EXPECT_EQ(Camera::Primary()->GetTransform().Position(), middle) << "no follow on a floor that fits";
}

TEST_F(Game3FloorsTest, ANextFloorThatFitsGetsTheCameraAboveItsMiddleWhenTheCharacterIsMovedToIt) {
  LoadScene();
  FillLibrary();
  // The start's 3 rows already exceed 1, so no ground is laid and the floor is 6 rows long. Its
  // middle lies 6 units along, against 5 for the introductory floor.
  mode->minBoardLength = 1;  // a start and an end
  RunUntilMenu();
  mode->StartGame();
  Transform& view = Camera::Primary()->GetTransform();
  const Vec3 before = view.Position();
  mode->NextLevel();
  ASSERT_FALSE(mode->FloorOverflowsCameraBounds());
  const Vec3 middle =
      mode->InitialCameraPosition() + Vec3(0, 0, mode->NewPatternStartZ() * 0.5f * PatternSettings::tiledSize);
  ASSERT_NE(middle, before) << "the two floors' middles differ";
  // The limits belong to the new floor as soon as NextLevel returns, while the camera itself is
  // moved later in the change.
  EXPECT_EQ(mode->MinCameraPosition(), middle);
  EXPECT_EQ(mode->MaxCameraPosition(), middle);
  FinishChangeOfFloor();
  EXPECT_EQ(view.Position(), middle);
  game->Run(30);
  EXPECT_EQ(view.Position(), middle) << "no follow on a floor that fits";
}

TEST_F(Game3FloorsTest, AFloorLongerThanTheMarginsIsFittedToThemAtBothEndsAndFollowedBetween) {
  LoadScene();
  FillLibrary();
  loader->introductoryPatterns.clear();
  // One goal, 36 plain rows and the start make 38 rows, or 76 units, with the middle 38 units
  // along.
  loader->introductoryPatterns.emplace_back(
      MakePattern("Long", "Introductory", "X" + std::string(36, '#') + "S", "", true));
  RunUntilMenu();
  ASSERT_TRUE(mode->FloorOverflowsCameraBounds());
  Camera& camera = *Camera::Primary();
  Transform& view = camera.GetTransform();
  const Vec3 middle = mode->InitialCameraPosition() + Vec3(0, 0, 38 * 0.5f * 2);
  const Vec3 min = mode->MinCameraPosition(), max = mode->MaxCameraPosition();
  EXPECT_LT(min.z, middle.z);
  EXPECT_GT(max.z, middle.z);
  EXPECT_NE(min.y, middle.y) << "each end gets a height fit too";
  EXPECT_NE(max.y, middle.y);
  // The scene's camera already shows the board's width between the top and bottom margins, so
  // the straight-line fits land where they aim.
  view.SetPosition(min);
  // Viewport coordinates run from 0 to 1, so a near margin is compared as it is and a far one as 1
  // minus its width.
  EXPECT_NEAR(camera.WorldToViewport(mode->XMinPosition()).x, mode->camPadXMin, 0.002f);
  EXPECT_NEAR(camera.WorldToViewport(mode->YMinPosition()).y, mode->camPadYMin, 0.002f);
  view.SetPosition(max);
  EXPECT_NEAR(camera.WorldToViewport(mode->XMaxPosition()).x, 1 - mode->camPadXMax, 0.002f);
  EXPECT_NEAR(camera.WorldToViewport(mode->YMaxPosition()).y, 1 - mode->camPadYMax, 0.005f);

  // The follow: from the start towards the far end, never behind the start.
  game->Run(1);
  // The test left the camera at the far limit. One frame of following must bring it back to the
  // near one, as the progress is still zero.
  EXPECT_NEAR(glm::length(view.Position() - min), 0, 1e-3f);
  Transform& character = *mode->activeCharacter;
  const Vec3 start = character.Position();
  character.SetPosition(start - Vec3(0, 0, 6));
  game->Run(30);
  EXPECT_EQ(mode->CurrBoardProgressRate(), 0) << "stepping back never makes the progress negative";
  EXPECT_NEAR(glm::length(view.Position() - min), 0, 1e-3f);
  // 38 of the floor's 76 units, so the progress heads for 0.5. The character is placed directly,
  // without 19 steps.
  character.SetPosition(start + Vec3(0, 0, 38));  // half the floor
  float last = 0;
  for (int i = 0; i < 120; ++i) {
    game->Run(1);
    // The comparison is strict in each of the 120 frames, so a jump straight to the target would
    // fail at the second frame. The limit of 0.5 after the loop rules out overshooting.
    ASSERT_GT(mode->CurrBoardProgressRate(), last) << "the progress eases towards the character's";
    last = mode->CurrBoardProgressRate();
  }
  EXPECT_LT(last, 0.5f);
  // The camera's place is a straight blend of the two limits by the progress, so a change to the
  // easing does not affect this check.
  EXPECT_NEAR(glm::length(view.Position() - math::Lerp(min, max, last)), 0, 1e-3f);
}

TEST_F(Game3FloorsTest, AFloorThatOverflowsOnlyUpOrDownGetsHeightFitsOnly) {
  LoadScene();
  FillLibrary();
  loader->introductoryPatterns.clear();
  loader->introductoryPatterns.emplace_back(MakePattern("Block", "Introductory", "X##S#", "", true));
  // Set before the run to the menu, since the fit is made on the way there.
  mode->camPadYMax = 0.4f;  // the board's far edge lies above this margin
  RunUntilMenu();
  ASSERT_TRUE(mode->FloorOverflowsCameraBounds());
  const Vec3 middle = mode->InitialCameraPosition() + Vec3(0, 0, 5 * 0.5f * 2);
  const Vec3 min = mode->MinCameraPosition(), max = mode->MaxCameraPosition();
  // World z runs across the screen, so a floor that fits from side to side keeps the middle's z at
  // both ends and only the height is adjusted.
  EXPECT_EQ(min.z, middle.z);
  EXPECT_EQ(max.z, middle.z);
  EXPECT_EQ(min.x, middle.x);
  EXPECT_NE(min.y, middle.y);
  EXPECT_NE(max.y, min.y);
}

TEST_F(Game3FloorsTest, FittingTheCameraDuringAChangeOfFloorLeavesCameraAndContainersWhereTheyWere) {
  LoadScene();
  FillLibrary();
  RunUntilMenu();
  mode->StartGame();
  Transform& view = Camera::Primary()->GetTransform();
  const Vec3 before = view.Position();
  mode->NextLevel();  // fits the camera to the new floor before it slides in
  EXPECT_EQ(view.Position(), before) << "the camera stays on the old floor until half-time";
  EXPECT_EQ(FloorA()->Position(), Vec3(0, 0, 0));
  EXPECT_EQ(FloorB()->Position(), Vec3(0, 0, 60)) << "the new floor waits off to the side";
  EXPECT_NE(mode->MinCameraPosition(), before) << "the fit itself was made";
  // A third of a second, short of the hand-over at about 0.44 s: both containers are in mid-slide
  // and the camera still belongs to the old floor.
  game->Run(20);
  ASSERT_TRUE(mode->InterFloorTransition());
  const Vec3 camera = view.Position(), a = FloorA()->Position(), b = FloorB()->Position();
  // Called by hand in the middle of the slide, the hardest moment for it: whatever the fit needs
  // to move has to be back in place when it returns.
  mode->SetupCamera();
  EXPECT_EQ(view.Position(), camera);
  EXPECT_EQ(FloorA()->Position(), a);
  EXPECT_EQ(FloorB()->Position(), b);
}

// A screen size in pixels. Only the ratio of the two sides matters to the margins.
struct ScreenShape {
  const char* name;
  int width, height;
};
void PrintTo(const ScreenShape& c, std::ostream* os) { *os << c.name; }

class Game3MarginsTest : public Game3FloorsTest, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(Game3MarginsTest, TheSideMarginsAreScaledToTheScreensShape) {
  const ScreenShape& shape = GetParam();
  // Set before the scene is loaded, so the mode finds the final shape when it scales its margins.
  // Input has a screen size of its own and must be given the same one.
  Screen::SetSize(shape.width, shape.height);
  Input::SetScreenSize(shape.width, shape.height);
  LoadScene();
  FillLibrary();
  game->Run(1);
  // The side margins are meant for a shape of 1.33. At 1280 by 720 the shape is 1.778 and the
  // ratio about 0.748, so the left margin shrinks from 0.1 to about 0.075. At 1024 by 768 it
  // hardly changes.
  const float ratio = 1.33f / (float(shape.width) / float(shape.height));
  EXPECT_FLOAT_EQ(mode->camPadXMin, 0.1f * ratio);
  EXPECT_FLOAT_EQ(mode->camPadXMax, 0.125f * ratio);
  EXPECT_FLOAT_EQ(mode->camPadYMin, 0.125f) << "the top and bottom margins stay";
  EXPECT_FLOAT_EQ(mode->camPadYMax, 0.225f);
}

INSTANTIATE_TEST_SUITE_P(Screens, Game3MarginsTest,
                         ::testing::Values(ScreenShape{"DesktopWindow", 1280, 720},
                                           ScreenShape{"LandscapePhone", 2400, 1080},
                                           ScreenShape{"OldMonitor", 1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grel
