/*
 * Takes PatternBoards from its options to its printed report: arguments are parsed, boards are
 * laid from a small pattern set and tested for a way through, and the totals are printed as text.
 * The run tests work on a temporary copy of the game's resources, with patterns drawn so that some
 * boards trap the player. Such a test first writes its patterns, then calls Start, then Run. The
 * seeds are fixed, and a count is checked as a range where the choice of patterns decides it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/LayerNames.h"
#include "support/TempResources.h"
#include "tileworld/PatternSettings.h"
#include "tools/patterns/PatternBoards.h"

namespace grel {
namespace {

struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  bool ok;
  const char* error;  // part of the message when refused
};
// GoogleTest finds PrintTo by argument-dependent lookup; with it a failing case shows its name
// instead of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class PatternBoardsParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PatternBoardsParseTest, AcceptsTheOptionsOrSaysWhatIsWrong) {
  const ParseCase& c = GetParam();
  BoardsOptions options;
  std::string error;
  EXPECT_EQ(PatternBoards::Parse(c.args, options, error), c.ok) << error;
  if (!c.ok) {
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// A refusal comes either from one option by itself (unknown, without its value, not a whole
// number) or from numbers that parse but give no usable range, such as 9 to 3. The range message
// speaks of floors in floor mode and of levels in the cases that give no mode.
const ParseCase kParseCases[] = {
    {"AllOfThem", {"--mode", "level", "--from", "3", "--to", "9", "--count", "50", "--seed", "77"}, true, ""},
    {"NoneAtAll", {}, true, ""},
    {"TheEndlessMode", {"--mode", "endless", "--from", "2", "--to", "5"}, true, ""},
    {"TheFloorMode", {"--mode", "floor"}, true, ""},
    {"AnUnknownMode", {"--mode", "arcade"}, false, "no mode \"arcade\" (--mode level, endless or floor)"},
    {"FloorsBackwards", {"--mode", "floor", "--from", "9", "--to", "3"}, false, "floors run from 1 up"},
    {"AWordForANumber", {"--count", "many"}, false, "--count takes a whole number, not \"many\""},
    {"ANumberWithATail", {"--seed", "12x"}, false, "--seed takes a whole number"},
    {"AMissingValue", {"--from"}, false, "--from needs a value"},
    {"AnUnknownOption", {"--size", "3"}, false, "unknown option --size"},
    {"LevelsBackwards", {"--from", "9", "--to", "3"}, false, "levels run from 1 up"},
    {"LevelZero", {"--from", "0"}, false, "levels run from 1 up"},
    {"NoBoards", {"--count", "0"}, false, "--count must be at least 1"},
};
INSTANTIATE_TEST_SUITE_P(Options, PatternBoardsParseTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatternBoardsTest, TheParsedValuesAreTheOnesGiven) {
  BoardsOptions options;
  std::string error;
  ASSERT_TRUE(PatternBoards::Parse({"--from", "3", "--to", "9", "--count", "50", "--seed", "77"}, options, error));
  EXPECT_EQ(options.from, 3);
  EXPECT_EQ(options.to, 9);
  EXPECT_EQ(options.count, 50);
  EXPECT_EQ(options.seed, 77u);
}

// The game's resources with a pattern set of the test's own.
class PatternBoardsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Patterns is the one entry left out, so a test's own files are the only patterns in the copy.
    // The rest is copied whole, so a test may also delete from it.
    for (const auto& entry : std::filesystem::directory_iterator(GREL_RESOURCE_DIR))
      if (entry.path().filename() != "Patterns")
        std::filesystem::copy(entry.path(), resources.root / entry.path().filename(),
                              std::filesystem::copy_options::recursive);
  }
  // Call it after writing the pattern files. Templates are cleared and the pattern settings reset
  // before loading, because both are shared by the whole process and could otherwise carry over
  // from the test before.
  void Start() {
    TemplateStore::Clear();
    LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
    RegisterAllTypes();
    PatternSettings::ResetForTest();
    PatternSettings::PatternSettingsLoad();
  }
  void TearDown() override { Log::SetEcho(true); }

  test::TempResources resources;
};

// A start leaving by the bottom edge, with the top far-end cell open but out of its reach; two
// ways on, one along each edge, each fitting the start by one of those cells; an open end.
void WriteTrappedSet(const test::TempResources& r) {
  r.Write("Patterns/Start.yaml",
          "pattern: {type: Start, gridZ: 3, bottomEntrances: [], topEntrances: [0, 6]}\n"
          "grid: |\n  #..\n  ...\n  ...\n  ...\n  ...\n  ...\n  ##S\n");
  r.Write("Patterns/Top.yaml",
          "pattern: {type: Easy, gridZ: 3, bottomEntrances: [0], topEntrances: [0]}\n"
          "grid: |\n  ###\n  ...\n  ...\n  ...\n  ...\n  ...\n  ...\n");
  r.Write("Patterns/Bottom.yaml",
          "pattern: {type: Easy, gridZ: 3, bottomEntrances: [6], topEntrances: [6]}\n"
          "grid: |\n  ...\n  ...\n  ...\n  ...\n  ...\n  ...\n  ###\n");
  r.Write("Patterns/End.yaml",
          "pattern: {type: End, gridZ: 3, bottomEntrances: [0, 1, 2, 3, 4, 5, 6]}\n"
          "grid: |\n  X##\n  ###\n  ###\n  ###\n  ###\n  ###\n  ###\n");
}

TEST_F(PatternBoardsRunTest, BoardsThatTakeTheUnreachableJoinAreCountedAndTheFirstOnesNamed) {
  WriteTrappedSet(resources);
  Start();
  BoardsOptions options;
  options.from = 1;
  options.to = 4;
  // Seeds 100 to 123 are dealt out in turn over levels 1 to 4, six boards each; seed 105 gets
  // level 1 + 5 % 4 = 2.
  options.count = 24;
  options.seed = 100;
  PatternBoards::Report report = PatternBoards::Run(options);
  ASSERT_EQ(report.error, "");
  EXPECT_EQ(report.boards, 24);
  // The first middle pattern decides: after it, each way only fits itself.
  EXPECT_GT(report.impassable, 5);
  // Which way comes first depends on the seed, so both outcomes must turn up in fair numbers; with
  // none or all 24 failing, either the choice or the walk would have stopped making a difference.
  EXPECT_LT(report.impassable, 19);
  ASSERT_EQ(int(report.failures.size()), PatternBoards::kFailuresShown);
  for (const auto& f : report.failures) {
    SCOPED_TRACE("seed " + std::to_string(f.seed));
    EXPECT_GE(f.seed, 100u);
    EXPECT_LT(f.seed, 124u);
    EXPECT_EQ(f.level, 1 + int(f.seed - 100) % 4);
    EXPECT_EQ(f.reason.rfind("no way from the start mark to the goal: without a hit a player gets no farther than", 0), 0u)
        << f.reason;
    // 3 + 4 x 3 rows reach the scene's minimum of 13, then the end.
    EXPECT_EQ(f.patterns, (std::vector<std::string>{"Start", "Top", "Top", "Top", "Top", "End"}));
  }
  ASSERT_EQ(report.levels.size(), 4u);
  // Figures are sums over the level's boards, passable ones included: Start 3, four middle
  // patterns of 3 and End 3 make 18 rows, so six boards give 108.
  for (const auto& [level, figures] : report.levels) {
    EXPECT_EQ(figures.boards, 6);
    EXPECT_EQ(figures.length, 6 * 18);
    EXPECT_EQ(figures.enemies, 0);
  }
  // The same seed lays the same board again.
  BoardsOptions again;
  // The first board of a run takes the level in from and the seed given, so a range of one level
  // with a count of 1 repeats exactly the board that failed.
  again.from = again.to = report.failures[0].level;
  again.count = 1;
  again.seed = report.failures[0].seed;
  EXPECT_EQ(PatternBoards::Run(again).impassable, 1);
}

TEST_F(PatternBoardsRunTest, FloorsAndEndlessRunsAreLaidByTheirModesAndProvedTheSameWay) {
  WriteTrappedSet(resources);
  // The endless mode lays a connector every fifth pattern: one open all across.
  resources.Write("Patterns/Connector.yaml",
                  "pattern: {type: Connector, gridZ: 1, bottomEntrances: [0, 1, 2, 3, 4, 5, 6], "
                  "topEntrances: [0, 1, 2, 3, 4, 5, 6]}\ngrid: |\n  #\n  #\n  #\n  #\n  #\n  #\n  #\n");
  Start();
  struct Case {
    const char* mode;
    int to;
    const char* reason;  // how a failure begins
    int least;           // rows of every board at least: a floor's 13 and its end; a band's own
    bool exact;          // just so many: a band counts its rows, not the patterns around them
  } cases[] = {
      {"floor", 3, "no way from the start mark to the goal: without a hit", 16, false},
      {"endless", 2, "no way from the start mark to the band's far end: without a hit", PatternBoards::kBandRows, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    BoardsOptions options;
    options.mode = c.mode;
    options.to = c.to;
    options.count = 12;
    options.seed = 200;
    PatternBoards::Report report = PatternBoards::Run(options);
    ASSERT_EQ(report.error, "");
    EXPECT_EQ(report.boards, 12);
    // Whichever way the start's first neighbour goes decides the first stretch.
    EXPECT_GT(report.impassable, 0);
    EXPECT_LT(report.impassable, 12);
    // Without a failure to look at, the loop below would pass by checking nothing.
    ASSERT_FALSE(report.failures.empty());
    for (const auto& f : report.failures) {
      SCOPED_TRACE("seed " + std::to_string(f.seed));
      EXPECT_EQ(f.level, 1 + int(f.seed - 200) % c.to);
      if (f.level == 1) {
        EXPECT_EQ(f.reason.rfind(c.reason, 0), 0u) << f.reason;
      }
      EXPECT_EQ(f.patterns.front(), "Start");
    }
    ASSERT_EQ(int(report.levels.size()), c.to);
    for (const auto& [step, figures] : report.levels) {
      // The 12 boards are shared evenly: 4 to each of the 3 floors, 6 to each of the 2 bands.
      // Lengths are sums, so a band's total must be exactly 6 x kBandRows.
      EXPECT_EQ(figures.boards, 12 / c.to);
      if (c.exact) {
        EXPECT_EQ(figures.length, c.least * figures.boards);
      } else {
        EXPECT_GE(figures.length, c.least * figures.boards);
      }
    }
  }
}

TEST_F(PatternBoardsRunTest, WithoutTheLevelSceneNoBoardIsLaidAndTheReportSaysWhy) {
  // The scene goes from the temporary copy only; the game's own folder keeps it.
  std::filesystem::remove(resources.root / "Scenes" / "Game2.yaml");
  WriteTrappedSet(resources);
  Start();
  BoardsOptions options;
  options.count = 3;
  PatternBoards::Report report = PatternBoards::Run(options);
  EXPECT_NE(report.error.find("\"Game2\" cannot be loaded"), std::string::npos) << report.error;
  EXPECT_EQ(report.boards, 0);
}

TEST(PatternBoardsTest, TheReportGivesTheShareTheFirstFailuresHowToLayOneAgainAndTheCurve) {
  BoardsOptions options;
  options.from = 2;
  options.to = 3;
  options.seed = 10;
  // The report is filled by hand, so the text is checked without laying a board. Two failures are
  // listed out of 3 impassable boards, hence "1 more", and the hint for laying one again uses the
  // first of them. Level 2's figures are sums over 2 boards: 3 hazards give 1.50, 1 enemy 0.50, 40
  // rows 20.00.
  PatternBoards::Report report;
  report.boards = 4;
  report.impassable = 3;
  report.failures = {{11, 3, "no way from the start mark to the goal", {"Corner", "Pits", "Hall"}},
                     {12, 2, "no goal", {"Corner"}}};
  report.levels[2] = {2, 3, 1, 40};
  report.levels[3] = {2, 8, 2, 50};
  const std::string text = report.Text(options);
  EXPECT_EQ(text,
            "level mode, levels 2 to 3, 4 boards (seeds 10 to 13)\n"
            "impassable: 3 of 4 boards (75.00%)\n"
            "  seed 11, level 3: no way from the start mark to the goal [Corner > Pits > Hall]\n"
            "  seed 12, level 2: no goal [Corner]\n"
            "  ... and 1 more\n"
            "  (lay one again: grel-patterns boards --mode level --from 3 --to 3 --count 1 --seed 11)\n"
            "level  boards  hazards  enemies  length\n"
            "    2       2     1.50     0.50   20.00\n"
            "    3       2     4.00     1.00   25.00\n");
}

}  // namespace
}  // namespace grel
