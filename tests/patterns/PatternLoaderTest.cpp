/*
 * Exercises the pattern library from both ends: sorting pattern files into lists by kind and enemy
 * type, and drawing a random template from those lists for a requested entrance mask. A list and
 * its `_Entrances` vector are parallel, so index i in one describes index i in the other. A
 * template fits when its mask ANDed with the request is greater than zero; when nothing fits, the
 * query goes on to the next list of its chain with the same mask, ending at the connectors, which
 * are taken untested. A request of -1 skips both the test and the chain. Most tests fill the lists
 * by hand through the fixture, and only the loading test goes through files.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

#include "patterns/Pattern.h"
#include "patterns/PatternLoader.h"
#include "patterns/PatternTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/TemplateStore.h"
#include "support/TempResources.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

using Type = Pattern::Type;
using EnemyType = Pattern::EnemyType;

class PatternLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPatternTypes();
    PatternSettings::ResetForTest();
    PatternSettings::gridX = 0;  // the one-cell patterns below are no board's width
    Log::SetEcho(false);
    Log::ClearCapture();
    // A fixed seed makes the random draws repeat from run to run, so the tests that count draws
    // give the same result each time.
    Random::Seed(7);
    // The instance is static and outlives a test. It has to be cleared before the new loader is
    // made, because a loader that finds another one registered destroys itself.
    PatternLoader::instance.Reset();
    loader = world.CreateObject("PatternLoader")->AddComponent<PatternLoader>();
  }
  void TearDown() override {
    PatternLoader::instance.Reset();
    Log::SetEcho(true);
  }

  // A template with a Pattern of the given kind and near-end mask, straight into a list.
  SceneObject* Make(const std::string& name, int bottom, Type type = Type::Easy) {
    SceneObject* t = TemplateStore::NewObject(name);
    Pattern* p = t->AddComponent<Pattern>();
    p->type = type;
    p->bottomEntrances = bottom;
    return t;
  }
  // Pushes to both vectors together to keep their indices in step. The mask is copied from the
  // Pattern at this moment, so bottomEntrances must be set before the template is added. Pass null
  // for a list that has no masks, such as the connectors.
  void Add(PatternLoader::TemplateList& list, std::vector<int>* entrances, SceneObject* t) {
    list.emplace_back(t);
    if (entrances) entrances->push_back(t->GetComponent<Pattern>()->bottomEntrances);
  }
  void AddEasy(SceneObject* t) { Add(loader->easyPatterns, &loader->easyPatterns_Entrances, t); }

  test::TempResources resources;
  World world;
  // Owned by the world through its object; the fixture only borrows it.
  PatternLoader* loader = nullptr;
};

// The smallest pattern file: one hole.
std::string PatternFileText(const std::string& type, const std::string& extra = "") {
  // The extra text lands inside the `pattern:` block, so it must be indented by two spaces and end
  // with a newline, as in "  bottomEntrances: 3\n". Without the newline, `legend:` would run on
  // from its last line.
  return "pattern:\n  type: " + type + "\n  gridZ: 1\n" + extra + "legend: {\".\": none}\ngrid: |\n  .\n";
}

TEST_F(PatternLoaderTest, LoadsOnceSortingByKindAndEnemyTypeWithTheNearEndMasksBeside) {
  resources.Write("Patterns/Start.yaml", PatternFileText("Start"));
  resources.Write("Patterns/Connector.yaml", PatternFileText("Connector"));
  resources.Write("Patterns/End.yaml", PatternFileText("End"));
  resources.Write("Patterns/Intro.yaml", PatternFileText("Introductory"));
  resources.Write("Patterns/Sub/Easy1.yaml", PatternFileText("Easy", "  bottomEntrances: 3\n"));
  resources.Write("Patterns/Sub/Easy2.yaml", PatternFileText("Easy", "  bottomEntrances: 12\n"));
  resources.Write("Patterns/Medium.yaml", PatternFileText("Medium", "  bottomEntrances: 5\n"));
  resources.Write("Patterns/Hard.yaml", PatternFileText("Hard", "  bottomEntrances: 6\n"));
  const char* enemyTypes[] = {"Easy", "Easy_Boss", "Medium", "Medium_Boss", "Hard", "Hard_Boss"};
  // The index gives each enemy kind its own mask, from 10 for Easy to 15 for Hard_Boss, so a
  // template sorted into the wrong list shows up as a wrong number below.
  for (int i = 0; i < 6; ++i)
    resources.Write("Patterns/Enemy" + std::to_string(i) + ".yaml",
                    PatternFileText("Enemy", "  enemyType: " + std::string(enemyTypes[i]) +
                                                 "\n  bottomEntrances: " + std::to_string(10 + i) + "\n"));
  resources.Write("Patterns/Odd.yaml", PatternFileText("Enemy"));
  resources.Write("Patterns/NotAPattern.yaml", "object:\n  name: Plain\n");
  // An enemy type outside the enumeration cannot be written in a file; set it on the template.
  TemplateStore::Load("Patterns/Odd")->GetComponent<Pattern>()->enemyType = EnemyType(6);

  loader->patternLocation = "Patterns";
  // The second pass must leave every size and mask as it was; a load that appended again would
  // double them.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first load" : "second load");
    loader->LoadPatterns();
    EXPECT_TRUE(loader->patternsLoaded);
    // Four plain kinds, two easy, one medium, one hard, six enemies, the odd enemy and the file
    // without a Pattern make 16. The last two are counted here although they are sorted into no
    // list.
    EXPECT_EQ(loader->patterns.size(), 16u) << "everything the store returned";
    EXPECT_EQ(loader->startPatterns.size(), 1u);
    EXPECT_EQ(loader->connectorPatterns.size(), 1u);
    EXPECT_EQ(loader->endPatterns.size(), 1u);
    EXPECT_EQ(loader->introductoryPatterns.size(), 1u);
    EXPECT_EQ(loader->easyPatterns_Entrances, (std::vector<int>{3, 12}));
    EXPECT_EQ(loader->mediumPatterns_Entrances, std::vector<int>{5});
    EXPECT_EQ(loader->hardPatterns_Entrances, std::vector<int>{6});
    EXPECT_EQ(loader->enemyEasyPatterns_Entrances, std::vector<int>{10}) << "the enemy type 6 is in no list";
    EXPECT_EQ(loader->enemyEasyBossPatterns_Entrances, std::vector<int>{11});
    EXPECT_EQ(loader->enemyMediumPatterns_Entrances, std::vector<int>{12});
    EXPECT_EQ(loader->enemyMediumBossPatterns_Entrances, std::vector<int>{13});
    EXPECT_EQ(loader->enemyHardPatterns_Entrances, std::vector<int>{14});
    EXPECT_EQ(loader->enemyHardBossPatterns_Entrances, std::vector<int>{15});
    ASSERT_EQ(loader->easyPatterns.size(), 2u);
    // The list holds the store's own template rather than a copy, and at the same index as its
    // mask of 12.
    EXPECT_EQ(loader->easyPatterns[1].Get(), TemplateStore::Load("Patterns/Sub/Easy2"));
  }
  EXPECT_TRUE(Log::Contains("Loading Patterns..."));
  EXPECT_TRUE(Log::Contains("NotAPattern\" has no Pattern component", LogLevel::Warning));
}

TEST_F(PatternLoaderTest, EmptyPlainListsWarnAndGiveNothing) {
  PatternLoader& library = *loader;
  const std::pair<const char*, std::function<SceneObject*()>> cases[] = {
      {"Introductory", [&] { return library.GetIntroductoryPattern(); }},
      {"Start", [&] { return library.GetStartPattern(); }},
      {"End", [&] { return library.GetEndPattern(); }},
      {"Connector", [&] { return library.GetConnectorPattern(); }}};
  for (const auto& [kind, query] : cases) {
    SCOPED_TRACE(kind);
    // Cleared for each kind, so that a warning left by an earlier query cannot satisfy this one.
    Log::ClearCapture();
    EXPECT_EQ(query(), nullptr);
    EXPECT_TRUE(Log::Contains(std::string("There are no ") + kind + " patterns", LogLevel::Warning));
  }
}

TEST_F(PatternLoaderTest, EveryQueryFallsBackToTheNextListOfTheChainWithTheSameMask) {
  using Q = SceneObject* (PatternLoader::*)(int);
  // Each row names one query and the list it should turn to first when its own is empty. A null
  // fallbackEntrances marks the rows that fall straight to the connectors, where no mask is looked
  // at.
  struct Case {
    const char* name;
    Q query;
    PatternLoader::TemplateList PatternLoader::*fallbackList;
    std::vector<int> PatternLoader::*fallbackEntrances;
  } cases[] = {
      {"Easy", &PatternLoader::GetEasyPattern, &PatternLoader::connectorPatterns, nullptr},
      {"Medium", &PatternLoader::GetMediumPattern, &PatternLoader::easyPatterns, &PatternLoader::easyPatterns_Entrances},
      {"Hard", &PatternLoader::GetHardPattern, &PatternLoader::mediumPatterns, &PatternLoader::mediumPatterns_Entrances},
      {"EnemyEasy", &PatternLoader::GetEnemyEasyPattern, &PatternLoader::connectorPatterns, nullptr},
      {"EnemyEasyBoss", &PatternLoader::GetEnemyEasyBossPattern, &PatternLoader::enemyEasyPatterns,
       &PatternLoader::enemyEasyPatterns_Entrances},
      {"EnemyMedium", &PatternLoader::GetEnemyMediumPattern, &PatternLoader::enemyEasyPatterns,
       &PatternLoader::enemyEasyPatterns_Entrances},
      {"EnemyMediumBoss", &PatternLoader::GetEnemyMediumBossPattern, &PatternLoader::enemyEasyBossPatterns,
       &PatternLoader::enemyEasyBossPatterns_Entrances},
      {"EnemyHard", &PatternLoader::GetEnemyHardPattern, &PatternLoader::enemyMediumPatterns,
       &PatternLoader::enemyMediumPatterns_Entrances},
      {"EnemyHardBoss", &PatternLoader::GetEnemyHardBossPattern, &PatternLoader::enemyMediumBossPatterns,
       &PatternLoader::enemyMediumBossPatterns_Entrances},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new loader for each row keeps the templates of one row out of the chain of the next.
    PatternLoader fresh;
    // Against the request 0b0011, 0b1000 shares no bit, while 0b0110 shares 0b0010 and so fits.
    SceneObject* unfitting = Make("Unfitting", 0b1000);
    SceneObject* fitting = Make("Fitting", 0b0110);
    SceneObject* last = Make("LastResort", 0, Type::Connector);
    // Only the fallback list holds a template that fits; every list after it holds the last resort.
    Add(fresh.*c.fallbackList, c.fallbackEntrances ? &(fresh.*c.fallbackEntrances) : nullptr, unfitting);
    Add(fresh.*c.fallbackList, c.fallbackEntrances ? &(fresh.*c.fallbackEntrances) : nullptr, fitting);
    if (c.fallbackEntrances) Add(fresh.connectorPatterns, nullptr, last);
    // The draw is random, so a query that ignored the masks could still hit the fitting template
    // once by luck. Twenty hits in a row out of two candidates would be about a one in a million
    // chance.
    for (int i = 0; i < 20; ++i) {
      SceneObject* got = (fresh.*c.query)(0b0011);
      if (c.fallbackEntrances) EXPECT_EQ(got, fitting) << "draw " << i;
      else EXPECT_TRUE(got == fitting || got == unfitting) << "a connector is taken without an entrance test";
    }
  }
}

// Zero ANDed with any mask is zero, so even templates with every entrance bit set (-1) are
// refused. The request passes through hard, medium and easy before it reaches the connector.
TEST_F(PatternLoaderTest, AMaskOfZeroWalksTheWholeChainToAConnector) {
  for (int i = 0; i < 4; ++i) AddEasy(Make("Easy", -1));
  Add(loader->mediumPatterns, &loader->mediumPatterns_Entrances, Make("Medium", -1));
  Add(loader->hardPatterns, &loader->hardPatterns_Entrances, Make("Hard", -1));
  SceneObject* connector = Make("Connector", 0, Type::Connector);
  Add(loader->connectorPatterns, nullptr, connector);
  EXPECT_EQ(loader->GetHardPattern(0), connector);
  EXPECT_TRUE(loader->tempEntranceList.empty()) << "every candidate was drawn and dropped";
}

// 0x7fffffff has every bit but the sign, so it fits any template with at least one ordinary
// entrance: 0b1 gives 1, while a mask of 0 still gives 0. Only -1 can return the closed template.
TEST_F(PatternLoaderTest, ANearEndOfZeroIsChosenOnlyByTheAnyRequest) {
  SceneObject* closed = Make("Closed", 0);
  SceneObject* open = Make("Open", 0b1);
  AddEasy(closed);
  AddEasy(open);
  std::map<SceneObject*, int> seen;
  for (int i = 0; i < 200; ++i) seen[loader->GetEasyPattern(0x7fffffff)]++;
  EXPECT_EQ(seen[open], 200);
  seen.clear();
  for (int i = 0; i < 200; ++i) seen[loader->GetEasyPattern(-1)]++;
  // About 100 of the 200 draws are expected for each template, so a floor of 60 leaves wide room
  // for chance.
  EXPECT_GT(seen[closed], 60) << "-1 takes any template, with no entrance test";
  EXPECT_GT(seen[open], 60);
}

// Fitting means an AND greater than zero, not merely different from zero. With the sign bit on
// both sides the result is negative even when a low bit is shared too: INT_MIN | 0b11 against
// INT_MIN | 0b01 is refused, but plain 0b11 gives 1 and fits.
TEST_F(PatternLoaderTest, MasksSharingOnlyTheSignBitDoNotFit) {
  AddEasy(Make("Signed", INT_MIN | 0b01));
  SceneObject* connector = Make("Connector", 0, Type::Connector);
  Add(loader->connectorPatterns, nullptr, connector);
  EXPECT_EQ(loader->GetEasyPattern(INT_MIN | 0b10), connector) << "the AND is negative";
  EXPECT_EQ(loader->GetEasyPattern(INT_MIN | 0b11), connector) << "with the sign bit shared the AND stays negative";
  EXPECT_NE(loader->GetEasyPattern(0b11), connector) << "a shared low bit alone fits";
}

TEST_F(PatternLoaderTest, OneFittingTemplateComesEveryTimeAndSeveralEquallyOften) {
  SceneObject* only = Make("Only", 0b100);
  for (int i = 0; i < 5; ++i) AddEasy(Make("Other", 0b011));
  // Added after five that do not fit, so the query has to get past misfits and still find it on
  // every call.
  AddEasy(only);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(loader->GetEasyPattern(0b100), only);

  std::map<SceneObject*, int> seen;
  const int draws = 6000;
  for (int i = 0; i < draws; ++i) seen[loader->GetEasyPattern(0b001)]++;
  ASSERT_EQ(seen.size(), 5u) << "only the five that fit";
  // 6000 draws over five templates make 1200 each, and 12 percent allows 144 either way. A search
  // that stepped from a misfit to its neighbour would favour some templates and fail here.
  for (const auto& [t, n] : seen) EXPECT_NEAR(n, draws / 5, draws / 5 * 0.12) << "each of five about as often";
}

TEST_F(PatternLoaderTest, AMediumRequestOnAnEmptyListTakesAFittingEasyOne) {
  AddEasy(Make("Misfit", 0b10));
  SceneObject* fits = Make("Fits", 0b01);
  AddEasy(fits);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(loader->GetMediumPattern(0b01), fits);
}

// The boss chain runs from hard through medium to easy bosses and only then to the easy enemies.
// The medium enemy has a fitting mask too, but it lies on the other chain and must not be
// returned.
TEST_F(PatternLoaderTest, AHardBossRequestWithEveryBossListEmptyTakesAFittingEasyEnemy) {
  SceneObject* enemy = Make("Enemy", 0b01, Type::Enemy);
  Add(loader->enemyEasyPatterns, &loader->enemyEasyPatterns_Entrances, enemy);
  Add(loader->enemyMediumPatterns, &loader->enemyMediumPatterns_Entrances, Make("NotInTheBossChain", 0b01));
  EXPECT_EQ(loader->GetEnemyHardBossPattern(0b11), enemy);
}

// A request of -1 looks at the query's own list only. The easy pattern and the connector stand
// ready, so a result other than null would mean that the chain had been followed.
TEST_F(PatternLoaderTest, AnAnyRequestOnAnEmptyListGivesNothingAndDoesNotFallBack) {
  AddEasy(Make("Easy", 0b1));
  Add(loader->connectorPatterns, nullptr, Make("Connector", 0, Type::Connector));
  Log::ClearCapture();
  EXPECT_EQ(loader->GetHardPattern(-1), nullptr);
  EXPECT_EQ(loader->GetEnemyEasyPattern(-1), nullptr);
  EXPECT_TRUE(Log::Captured().empty()) << "no warning";
}

// Hard and medium are empty, and the easy template's 0b10 shares nothing with 0b01. The missing
// connectors are what ends the search, so the warning names them and not the hard patterns.
TEST_F(PatternLoaderTest, AChainEndingAtNoConnectorGivesNothingWithItsWarning) {
  AddEasy(Make("Easy", 0b10));
  EXPECT_EQ(loader->GetHardPattern(0b01), nullptr);
  EXPECT_TRUE(Log::Contains("There are no Connector patterns", LogLevel::Warning));
}

TEST_F(PatternLoaderTest, TheFirstLibraryStaysAndALaterOneDestroysItself) {
  world.Frame(0.01);
  ASSERT_EQ(PatternLoader::instance.Get(), loader);
  EXPECT_TRUE(world.IsKeptAcrossScenes(loader->GetSceneObject()));
  SceneObject* second = world.CreateObject("Second");
  second->AddComponent<PatternLoader>();
  world.Frame(0.01);
  EXPECT_EQ(PatternLoader::instance.Get(), loader);
  // The whole object is gone, not just its component.
  EXPECT_EQ(world.FindByName("Second"), nullptr);
}

}  // namespace
}  // namespace grel
