#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "patterns/PatternFile.h"
#include "platform/core/Random.h"
#include "support/LevelBoard.h"
#include "support/PatternFixture.h"
#include "tools/patterns/AssembledBoard.h"

namespace grel {
namespace {

using Grid = std::vector<std::string>;
using test::LevelBoard;

// Boards of hand-made pattern files (the game's tiles), laid by a real BoardManager.
class AssembledBoardTest : public test::PatternFixture {
 protected:
  void SetUp() override {
    PatternFixture::SetUp();
    level = std::make_unique<LevelBoard>();
    PatternSettings::PatternSettingsLoad();  // the game's cells, as the pattern files are read
    level->board->minBoardLength = 6;
  }
  void TearDown() override {
    layouts.clear();
    level.reset();
    PatternFixture::TearDown();
  }

  // Reads a pattern file and puts its template into the library.
  void Lay(const std::string& name, const std::string& fields, const Grid& grid) {
    read.push_back(Read(File(fields, grid), name + ".yaml"));
    PatternLayout& layout = read.back();
    ASSERT_NE(layout.root, nullptr);
    level->Add(layout.root);
  }
  void Build(int level_ = 1) {
    for (const PatternLayout& l : read) layouts[l.root->Name()] = &l;
    level->board->SetupScene(level_);
    level->Run(1);
  }

  std::unique_ptr<LevelBoard> level;
  std::deque<PatternLayout> read;  // the layouts map points into it
  AssembledBoard::Layouts layouts;
};

// The start stands by the board's bottom edge and leaves along it; the top far-end cell is open
// too, but nothing leads there from the start.
const Grid kStart = {"#..", "...", "...", "...", "...", "...", "##S"};
const char* kStartFields = "type: Start, gridZ: 3, bottomEntrances: [], topEntrances: [0, 6]";
// A way along the top edge only, and one along the bottom edge only.
const Grid kTop = {"###", "...", "...", "...", "...", "...", "..."};
const Grid kBottom = {"...", "...", "...", "...", "...", "...", "#1#"};
const Grid kEnd = {"X##", "###", "###", "###", "###", "###", "###"};
const char* kEndFields = "type: End, gridZ: 3, bottomEntrances: [0, 1, 2, 3, 4, 5, 6]";

TEST_F(AssembledBoardTest, ABoardWhoseJoinsLineUpIsPassableFromTheStartMarkToTheGoal) {
  Lay("Start", kStartFields, kStart);
  Lay("Bottom", "type: Easy, gridZ: 3, enemyCount: 1, bottomEntrances: [6], topEntrances: [6]", kBottom);
  Lay("End", kEndFields, kEnd);
  Build();
  AssembledBoard grid(*level->board, layouts);
  EXPECT_EQ(grid.Problem(), "");
  EXPECT_EQ(grid.Patterns(), (std::vector<std::string>{"Start", "Bottom", "End"}));
  EXPECT_EQ(grid.Length(), 9);
  EXPECT_EQ(grid.Enemies(), 1);
  EXPECT_TRUE(grid.HasGoal());
  EXPECT_TRUE(grid.Passable());
  // The grid reads as the patterns do, the far end first: the goal's row, then the way in.
  EXPECT_EQ(grid.Layout().At(0, 0).symbol, 'X');
  EXPECT_EQ(grid.Layout().At(6, 8).symbol, 'S');
}

TEST_F(AssembledBoardTest, MasksThatShareACellTheStartCannotReachMakeABoardWithNoWayThrough) {
  Lay("Start", kStartFields, kStart);
  // Fits the start's far end by its top cell, which the start mark never reaches.
  Lay("Top", "type: Easy, gridZ: 3, bottomEntrances: [0], topEntrances: [0]", kTop);
  Lay("End", kEndFields, kEnd);
  Build();
  AssembledBoard grid(*level->board, layouts);
  ASSERT_EQ(grid.Patterns(), (std::vector<std::string>{"Start", "Top", "End"}));
  EXPECT_EQ(grid.Problem(), "");
  EXPECT_TRUE(grid.HasGoal());
  EXPECT_FALSE(grid.Passable());
}

TEST_F(AssembledBoardTest, EachCopyOfAPatternOpensItsOwnDoor) {
  // Come in on the button's line, press it, and leave through the door on the middle line; the
  // next copy is entered on the middle line and its button is one step down.
  Lay("Start", "type: Start, gridZ: 3, bottomEntrances: [], topEntrances: [3]",
      {"...", "...", "...", "##S", "...", "...", "..."});
  Lay("Gate", "type: Easy, gridZ: 3, bottomEntrances: [3, 4], topEntrances: [3]",
      {"...", "...", "...", "d##", "..b", "...", "..."});
  Lay("End", kEndFields, kEnd);
  level->board->minBoardLength = 9;
  Build();
  AssembledBoard grid(*level->board, layouts);
  ASSERT_EQ(grid.Patterns(), (std::vector<std::string>{"Start", "Gate", "Gate", "End"}));
  EXPECT_EQ(grid.Problem(), "");
  EXPECT_TRUE(grid.Passable()) << "every copy shares its template's tiles: a button must not open only the first copy's door";
}

TEST_F(AssembledBoardTest, AMisplacedPatternOrOneWithoutItsFileIsAProblemNotAPass) {
  Lay("Start", kStartFields, kStart);
  Lay("Bottom", "type: Easy, gridZ: 3, enemyCount: 1, bottomEntrances: [6], topEntrances: [6]", kBottom);
  Lay("End", kEndFields, kEnd);
  Build();
  Transform& middle = *level->board->spawnedPatterns[1];
  const Vec3 at = middle.LocalPosition();
  struct Case {
    const char* what;
    float shift;  // rows towards the far end
    const char* problem;
  };
  const Case cases[] = {
      {"one row on", 1, "\"Bottom\" and \"End\" overlap"},
      {"off the end", 4, "\"Bottom\" lies off the board's rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    middle.SetLocalPosition(at - Vec3(0, 0, 2 * c.shift));
    AssembledBoard grid(*level->board, layouts);
    EXPECT_EQ(grid.Problem(), c.problem);
    EXPECT_FALSE(grid.Passable());
  }
  middle.SetLocalPosition(at + Vec3(0, 0, 2));  // back onto the start's last row
  EXPECT_EQ(AssembledBoard(*level->board, layouts).Problem(), "\"Start\" and \"Bottom\" overlap");
  middle.SetLocalPosition(at);
  layouts.erase("Bottom");
  AssembledBoard grid(*level->board, layouts);
  EXPECT_EQ(grid.Problem(), "no pattern file for the placed pattern \"Bottom\"");
  EXPECT_FALSE(grid.Passable());
}

TEST_F(AssembledBoardTest, ABoardLeftWithoutItsEndHasNoGoalAndNoWay) {
  Lay("Start", kStartFields, kStart);
  Lay("Bottom", "type: Easy, gridZ: 3, enemyCount: 1, bottomEntrances: [6], topEntrances: [6]", kBottom);
  Build();
  AssembledBoard grid(*level->board, layouts);
  EXPECT_EQ(grid.Problem(), "");
  EXPECT_FALSE(grid.HasGoal());
  EXPECT_FALSE(grid.Passable());
}

}  // namespace
}  // namespace grel
