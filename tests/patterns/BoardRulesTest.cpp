/*
 * Runs tables of extreme ints through the boss-level rule and the two pattern ladders, where plain
 * int arithmetic would overflow or divide by zero. The boss rule is asked directly and through a
 * board, and the answers must agree. The ladders are asked directly against a library holding
 * named patterns.
 */
#include "patterns/BoardRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "patterns/BoardManager.h"
#include "platform/core/SceneObject.h"
#include "support/LevelBoard.h"

namespace grel {
namespace {

// The level board asks the same rules with its own interval, so both answer every row.
TEST(BoardRulesTest, BossLevelsAreMultiplesOfTheIntervalEvenAtTheIntLimits) {
  // Zero cannot divide, so an interval of 0 must answer false before any remainder is taken.
  // INT_MIN % -1 overflows in C++, yet each int is a multiple of -1, so that row expects true.
  struct Case {
    int level, interval;
    bool boss;
  } const cases[] = {
      {5, 5, true},         {6, 5, false},         {0, 5, true},           {-10, 5, true},
      {9, -5, false},       {-10, -5, true},       {10, 0, false},         {0, 0, false},
      {INT_MIN, 0, false},  {7, -1, true},         {INT_MIN, -1, true},    {INT_MAX, -1, true},
      {INT_MIN, 1, true},   {INT_MIN, 2, true},    {INT_MIN, 3, false},    {INT_MAX, 7, false},
      {INT_MAX, INT_MAX, true}, {INT_MAX, INT_MIN, false}, {INT_MIN, INT_MIN, true}, {INT_MIN, INT_MAX, false},
  };
  test::LevelBoard b;
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", every " + std::to_string(c.interval));
    EXPECT_EQ(BoardRules::IsBossLevel(c.level, c.interval), c.boss);
    // The board is shared by all rows, so its interval must be replaced before it is asked.
    b.board->levelIntervalTillBoss = c.interval;
    EXPECT_EQ(b.board->IsBossLevel(c.level), c.boss);
  }
}

// Thresholds near the largest int must not wrap E + M round to a negative band.
TEST(BoardRulesTest, TheLaddersHoldWhenTheThresholdsAddPastTheLargestInt) {
  // The enemy ladder includes its upper bounds, the plain one does not: at level INT_MAX with easy
  // 0 and medium INT_MAX the sum equals the level, giving EnemyMedium but Hard. For INT_MIN + 1,
  // the sum INT_MIN - 1 would wrap to INT_MAX and wrongly give Medium.
  struct Case {
    int level, easy, medium;
    const char* enemy;
    const char* plain;
  } const cases[] = {
      {6, 5, 10, "EnemyMedium", "Medium"},
      {INT_MAX, INT_MAX, 10, "EnemyEasy", "Medium"},
      {INT_MAX, INT_MAX - 5, INT_MAX, "EnemyMedium", "Medium"},
      {INT_MIN, INT_MIN, INT_MIN, "EnemyEasy", "Hard"},
      {INT_MIN + 1, INT_MIN, -1, "EnemyHard", "Hard"},
      {INT_MAX, 0, INT_MAX, "EnemyMedium", "Hard"},
  };
  test::LevelBoard b;
  // Each pattern carries its list's name, so the name returned shows which list answered.
  b.AddOneOfEach();
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", easy " + std::to_string(c.easy) + ", medium " +
                 std::to_string(c.medium));
    // Interval 0 rules out boss levels, so no expected name ends in Boss.
    const BoardRules rules{c.easy, c.medium, 0};
    SceneObject* enemy = rules.AskEnemyLadder(*b.loader, c.level, 1);
    SceneObject* plain = rules.AskPlainLadder(*b.loader, c.level, 1);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(enemy->Name(), c.enemy);
    EXPECT_EQ(plain->Name(), c.plain);
  }
}

}  // namespace
}  // namespace grel
