/*
 * Tests the pattern checker from both sides: small boards drawn to break a rule must be reported
 * at the right file, line and column, and sound boards of several types must give no problem at
 * all. Each case is written as fields, grid and legend, which the fixture turns into file text and
 * reads into a layout for the checker. The last test hands over a folder instead, where a refused
 * file becomes a problem and the others are counted by type. In a grid, lines are cells across and
 * characters are cells along, far end first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PatternFixture.h"
#include "support/TempResources.h"
#include "tools/patterns/PatternChecker.h"

namespace grel {
namespace {

using Grid = std::vector<std::string>;

// A sound easy chunk: in at cells 2-4 across the near end (right), out at cell 3 of the far end.
const Grid kCorridor = {"...", "...", "..#", "###", "..#", "...", "..."};

// One pattern file in parts, plus the problem expected of it. Both across and along count from 0,
// with along 0 at the far end, so the near end of a pattern with gridZ 3 is along 2.
struct BrokenRule {
  const char* name;
  std::string fields;
  Grid grid;
  std::string legend;
  int across, along;  // the cell named by the problem; -1: the pattern as a whole
  const char* text;
};
void PrintTo(const BrokenRule& r, std::ostream* os) { *os << r.name; }

// PatternFixture is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class PatternCheckerRuleTest : public test::PatternFixture, public ::testing::WithParamInterface<BrokenRule> {};

TEST_P(PatternCheckerRuleTest, IsFoundWithItsFileAndCell) {
  const BrokenRule& r = GetParam();
  PatternLayout layout = Read(File(r.fields, r.grid, r.legend), "Broken.yaml");
  // A fatal check, because the position lookups below need a layout that was really read.
  ASSERT_NE(layout.root, nullptr);
  std::vector<PatternError> problems = PatternChecker::Check(layout);
  // The expected position is taken from the layout itself and not written in the table, so a case
  // only names a cell and stays right when the text above the grid changes length. A problem of
  // the pattern as a whole is expected at the layout's own line and column.
  int line = r.across < 0 ? layout.line : layout.At(r.across, r.along).line;
  int column = r.across < 0 ? layout.column : layout.At(r.across, r.along).column;
  std::string all;
  bool found = false;
  for (const auto& p : problems) {
    all += p.Text() + "\n";
    // File, position and text must all match in the same problem. Others may stand beside it,
    // since one wrong cell can upset several rules; they are gathered in all so that a failure
    // shows what was found instead.
    found |= p.file == "Broken.yaml" && p.line == line && p.column == column &&
             p.reason.find(r.text) != std::string::npos;
  }
  EXPECT_TRUE(found) << "expected at " << line << ":" << column << " \"" << r.text << "\"; found:\n" << all;
}

// Gives the mark its name but no Start tag. The two are looked for separately, and this legend
// makes a pattern that has the first and lacks the second.
const std::string kStartLegend = "legend:\n  s: {tile: Ground, name: Start_Symbol}\n";
// Puts one enemy on a cell of ground; the case that uses it claims an enemyCount of 2.
const std::string kEnemyLegend = "legend:\n  e: {tile: Ground, enemy: Player}\n";

const BrokenRule kRules[] = {
    {"NearMaskLeavesOutAnOpenCell", "type: Easy, gridZ: 3, bottomEntrances: [2, 3], topEntrances: [3]", kCorridor,
     "", 4, 2, "near end, cell 4 across: open, but bottomEntrances leaves it out"},
    {"FarMaskHasAClosedCell", "type: Easy, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3, 5]", kCorridor,
     "", 5, 0, "far end, cell 5 across: closed, but topEntrances has it"},
    {"StartWithoutTheMark", "type: Start, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]", kCorridor, "",
     -1, 0, "no \"Start_Symbol\""},
    {"StartWithoutTheStartTag", "type: Start, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]",
     {"...", "...", "..#", "##s", "..#", "...", "..."}, kStartLegend, -1, 0, "no object tagged \"Start\""},
    {"IntroductoryWithoutTheMark", "type: Introductory, gridZ: 3, bottomEntrances: [2, 3, 4]",
     {"...", "...", "..#", ".X#", "..#", "...", "..."}, "", -1, 0, "no \"Start_Symbol\""},
    {"EndWithoutAGoal", "type: End, gridZ: 3, bottomEntrances: [0, 1, 2, 3, 4, 5, 6], topEntrances: [3]",
     {"..#", "..#", "..#", "###", "..#", "..#", "..#"}, "", -1, 0, "no goal: an End pattern needs one"},
    {"GoalInAnEasyPattern", "type: Easy, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]",
     {"...", "...", "..#", "#X#", "..#", "...", "..."}, "", 3, 1, "a goal in an Easy pattern"},
    {"StartMarkInAnEasyPattern", "type: Easy, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]",
     {"...", "...", "..#", "#S#", "..#", "...", "..."}, "", 3, 1, "a \"Start_Symbol\" in an Easy pattern"},
    {"EnemyCountNotTheEnemiesPlaced", "type: Enemy, enemyCount: 2, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]",
     {"...", "...", "..#", "#e#", "..#", "...", "..."}, kEnemyLegend, -1, 0, "enemyCount is 2, but 1 enemy is placed"},
    {"NearEntranceCannotReachTheFarEnd", "type: Easy, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]",
     {"...", "...", "..#", "#.#", "..#", "...", "..."}, "", 2, 2, "coming in at cell 2 across, a player cannot reach a far-end entrance"},
    {"AFarEntranceOutOfReach", "type: Easy, gridZ: 3, bottomEntrances: [3], topEntrances: [0, 3]",
     {"#..", "...", "...", "###", "...", "...", "..."}, "", 3, 2,
     "coming in at cell 3 across, a player cannot reach the far-end entrance 0"},
    // Fire lit first beside fire out first: one is always burning, and a hop spans both.
    {"NeighboursOutOfStepLeaveNoQuietMoment", "type: Hard, gridZ: 5, bottomEntrances: [3], topEntrances: [3]",
     {".....", ".....", ".....", "#sfF#", ".....", ".....", "....."}, "", 3, 4,
     "cannot reach a far-end entrance: without a hit a player gets no farther than cell 3 across, 3 along"},
    {"ATurnBackCellIsNoWayThrough", "type: Easy, gridZ: 3, bottomEntrances: [3], topEntrances: [3]",
     {"...", "...", "...", "#C#", "...", "...", "..."}, "", 3, 2, "cannot reach a far-end entrance"},
    {"EndEntranceCannotReachTheGoal", "type: End, gridZ: 3, bottomEntrances: [0, 1, 2, 3, 4, 5, 6]",
     {"X.#", "..#", "..#", "..#", "..#", "..#", "..#"}, "", 3, 2, "a player cannot reach the goal"},
    {"IntroductoryStartCannotReachTheGoal", "type: Introductory, gridZ: 3",
     {"...", "...", "...", "X.S", "...", "...", "..."}, "", 3, 2, "from the start mark a player cannot reach the goal"},
    {"StartCannotReachTheFarEnd", "type: Start, gridZ: 3, bottomEntrances: [3], topEntrances: [3]",
     {"...", "...", "...", "#.S", "...", "...", "..."}, "", 3, 2, "from the start mark a player cannot reach a far-end entrance"},
    {"ConnectorNotOpenAllAcross", "type: Connector, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]", kCorridor,
     "", -1, 0, "a Connector pattern follows any pattern: its near end must be open all across"},
    {"EasyWithNoWayIn", "type: Easy, gridZ: 3, topEntrances: [3]", {"...", "...", "...", "##.", "...", "...", "..."},
     "", -1, 0, "no entrance at the near end"},
    {"EasyWithNoWayOut", "type: Easy, gridZ: 3, bottomEntrances: [3]", {"...", "...", "...", ".##", "...", "...", "..."},
     "", -1, 0, "no entrance at the far end"},
    {"ADoorNoButtonOpens", "type: Easy, gridZ: 3, bottomEntrances: [3], topEntrances: [3]",
     {"...", "...", "...", "#d#", "...", "...", "..."}, "", 3, 1, "a door no button opens"},
    {"AButtonBehindTheDoorItOpens", "type: Easy, gridZ: 5, bottomEntrances: [3], topEntrances: [3]",
     {".....", ".....", ".b...", "#d###", ".....", ".....", "....."}, "legend:\n  b: {tile: Button, switchConnectedTiles: {cells: d}}\n",
     3, 4, "cannot reach a far-end entrance"},
    {"ASlideIntoAPit", "type: Easy, gridZ: 5, bottomEntrances: [3], topEntrances: [2, 3]",
     {".....", ".....", "###..", "#.<<#", ".....", ".....", "....."}, "", 3, 4,
     "cannot reach a far-end entrance"},
    {"ARaftTooShortForThePit", "type: Easy, gridZ: 5, bottomEntrances: [3], topEntrances: [3]",
     {".....", ".....", ".....", "#.=m#", ".....", ".....", "....."},
     "legend:\n  m: {tile: MovingPlatform, movingDirection: Vertical, positiveMoves: 0, negativeMoves: 1}\n", 3, 4,
     "cannot reach a far-end entrance"},
    {"ARailOverGround", "type: Easy, gridZ: 5, bottomEntrances: [3], topEntrances: [3]",
     {".....", ".....", ".....", "##m##", ".....", ".....", "....."},
     "legend:\n  m: {tile: MovingPlatform, movingDirection: Vertical, positiveMoves: 1, negativeMoves: 1}\n", 3, 1,
     "a moving platform runs over this cell"},
    {"ARailOutOfThePattern", "type: Easy, gridZ: 3, bottomEntrances: [0], topEntrances: [0]",
     {"#m#", "...", "...", "...", "...", "...", "..."}, "", 0, 1, "the platform's rail runs out of the pattern"},
    {"AStandingHazardWithNoRhythm", "type: Easy, gridZ: 3, bottomEntrances: [3], topEntrances: [3]",
     {"...", "...", "...", "#s#", "...", "...", "..."}, "legend:\n  s: {tile: Spikes, phaseTime: 0}\n", 3, 1,
     "spikes whose phaseTime is not positive"},
    {"ALiftWithNothingToRaise", "type: Enemy, gridZ: 3, bottomEntrances: [3], topEntrances: [3]",
     {"...", "...", "..#", "#E#", "...", "...", "..."}, "legend:\n  E: EnemySpawnPoint\n", 3, 1,
     "an enemy spawn point with no enemy to raise"},
    {"AButtonWiredToNothing", "type: Easy, gridZ: 3, bottomEntrances: [3], topEntrances: [3]",
     {"...", "...", "...", "#b#", "...", "...", "..."}, "legend:\n  b: Button\n", 3, 1, "a button wired to nothing"},
};
// GoogleTest builds the test's name from this, so each name in the table must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, PatternCheckerRuleTest, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

class PatternCheckerTest : public test::PatternFixture {};

TEST_F(PatternCheckerTest, SoundPatternsOfEveryKindPass) {
  struct Sound {
    const char* name;
    std::string fields;
    Grid grid;
    std::string legend;
  } cases[] = {
      {"Easy", "type: Easy, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]", kCorridor, ""},
      {"PotsAreSmashed", "type: Medium, gridZ: 3, bottomEntrances: [3], topEntrances: [3]",
       {"...", "...", "...", "P#P", "...", "...", "..."}, ""},
      {"AWindingWay", "type: Hard, gridZ: 5, bottomEntrances: [0, 1, 2, 3], topEntrances: [3, 4, 5, 6]",
       {"....#", "....#", "....#", "#####", "#....", "#....", "#...."}, ""},
      {"Start", "type: Start, gridZ: 3, bottomEntrances: [3], topEntrances: [3]",
       {"...", "...", "...", "##S", "...", "...", "..."}, ""},
      {"Introductory", "type: Introductory, gridZ: 3, bottomEntrances: [3], topEntrances: [3]",
       {"...", "...", "...", "X#S", "...", "...", "..."}, ""},
      {"End", "type: End, gridZ: 3, bottomEntrances: [0, 1, 2, 3, 4, 5, 6]",
       {"..#", "..#", "..#", ".X#", "..#", "..#", "..#"}, ""},
      {"ThroughTheDoorItsButtonOpens", "type: Medium, gridZ: 5, bottomEntrances: [3, 4], topEntrances: [3]",
       {".....", ".....", ".....", "#d###", "...b#", ".....", "....."}, ""},
      {"ButtonsInTurn", "type: Medium, gridZ: 5, bottomEntrances: [3, 4], topEntrances: [3]",
       {".....", "..b..", "..D..", "#d###", "...B#", ".....", "....."},
       "legend:\n  B: {tile: Button, switchConnectedTiles: {cells: D}}\n  D: Door\n"},
      {"PastTimedHazards", "type: Hard, gridZ: 5, bottomEntrances: [3], topEntrances: [3]",
       {".....", ".....", ".....", "#s#F#", ".....", ".....", "....."}, ""},
      {"SlidingRoundACorner", "type: Medium, gridZ: 5, bottomEntrances: [3], topEntrances: [2]",
       {".....", ".....", "##...", ".L<<#", ".....", ".....", "....."},
       "legend:\n  L: {tile: SlidingCorner, currentDirection: TOP_LEFT}\n"},
      {"ASlideStoppedByAnAxeStandLeavesThePlayerFree", "type: Medium, gridZ: 5, bottomEntrances: [3], topEntrances: [4]",
       {".....", ".....", ".....", ".A<<#", "###..", ".....", "....."}, "legend:\n  A: {tile: ChoppingBlock, standCycle: [BACK]}\n"},
      {"ARaftAcrossThePit", "type: Easy, gridZ: 5, bottomEntrances: [3], topEntrances: [3]",
       {".....", ".....", ".....", "#=m=#", ".....", ".....", "....."},
       "legend:\n  m: {tile: MovingPlatform, movingDirection: Vertical, positiveMoves: 1, negativeMoves: 1}\n"},
      {"ARaftUpTheBoard", "type: Easy, gridZ: 3, bottomEntrances: [5], topEntrances: [1]",
       {"...", "#=.", ".=.", ".m.", ".=.", ".=#", "..."},
       "legend:\n  m: {tile: MovingPlatform, movingDirection: Horizontal, positiveMoves: 2, negativeMoves: 2}\n"},
      {"Connector", "type: Connector, gridZ: 1, bottomEntrances: [0, 1, 2, 3, 4, 5, 6], topEntrances: [0, 1, 2, 3, 4, 5, 6]",
       {"#", "#", "#", "#", "#", "#", "#"}, ""},
  };
  for (const Sound& c : cases) {
    SCOPED_TRACE(c.name);
    PatternLayout layout = Read(File(c.fields, c.grid, c.legend));
    ASSERT_NE(layout.root, nullptr);
    // Each problem is a failure of its own, and ADD_FAILURE lets the loop go on, so one run can
    // list the problems of several cases. A layout that could not be read ends the test at the
    // ASSERT above.
    for (const auto& p : PatternChecker::Check(layout)) ADD_FAILURE() << p.Text();
  }
}

TEST_F(PatternCheckerTest, AFolderReportsRefusedFilesAndCountsTheRestByKind) {
  test::TempResources folder;
  ResourceText::SetRoot(GREL_RESOURCE_DIR);  // templates from the game; the files from the folder
  folder.Write("A/Easy.yaml", File("type: Easy, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]", kCorridor));
  // The same file name in another subfolder: both must be counted, so subfolders are searched and
  // files are not merged by name.
  folder.Write("B/Easy.yaml", File("type: Easy, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]", kCorridor));
  folder.Write("Start.yaml", File("type: Start, gridZ: 3, bottomEntrances: [3], topEntrances: [3]", {"...", "...", "...", "##S", "...", "...", "..."}));
  // One grid line where the board needs seven, so the file is refused. It must turn up as the
  // single problem and in none of the counts.
  folder.Write("Broken.yaml", File("type: Easy, gridZ: 3", {"..."}));
  PatternChecker::Report report = PatternChecker::CheckFolder(folder.root);
  ASSERT_EQ(report.problems.size(), 1u) << report.problems[0].Text();
  EXPECT_NE(report.problems[0].file.find("Broken.yaml"), std::string::npos);
  EXPECT_NE(report.problems[0].reason.find("the board is 7 cells wide"), std::string::npos);
  // Three of the four files written are counted, and types the folder lacks are still listed, with
  // 0.
  EXPECT_EQ(report.Summary(), "3 patterns: Introductory 0, Start 1, Connector 0, Easy 2, Medium 0, Hard 0, Enemy 0, End 0");
}

}  // namespace
}  // namespace grel
