/*
 * Feeds PatternStats three tiny patterns whose figures can be worked out by hand, two Easy and one
 * Enemy Hard, and checks the rows per kind, the entrance fits and the text.
 */
#include <gtest/gtest.h>

#include "support/PatternFixture.h"
#include "tools/patterns/PatternStats.h"

namespace grel {
namespace {

class PatternStatsTest : public test::PatternFixture {};

TEST_F(PatternStatsTest, CountsHazardsAndSafeCellsPerRowEnemiesAndRhythmsPerKind) {
  PatternLayout calm = Read(File("type: Easy, gridZ: 2, bottomEntrances: [3], topEntrances: [3]",
                                 {"..", "..", "..", "##", "..", "..", ".."}));
  PatternLayout spiky = Read(File("type: Easy, gridZ: 2, bottomEntrances: [2, 3], topEntrances: [3]",
                                  {"..", "..", ".s", "#t", "..", "..", ".."},
                                  "legend:\n  s: {tile: Spikes, phaseTime: 1}\n  t: {tile: Spikes, phaseTime: 2}\n"));
  PatternLayout guarded = Read(File("type: Enemy, enemyType: Hard, enemyCount: 1, gridZ: 2, bottomEntrances: [2, 3], topEntrances: [2]",
                                    {"..", "..", "#1", "#E", "..", "..", ".."}));
  ASSERT_TRUE(calm.root && spiky.root && guarded.root);
  PatternStats stats({&calm, &spiky, &guarded});
  ASSERT_EQ(stats.Rows().size(), 2u) << "one row per kind present, Enemy by its type";
  const PatternStats::Row& easy = stats.Rows()[0];
  EXPECT_EQ(easy.kind, "Easy");
  EXPECT_EQ(easy.patterns, 2);
  EXPECT_EQ(easy.rows, 4);
  // Both Easy patterns are 2 rows long, which makes 4. The two spikes are in the second one, and
  // the ground cells number 2 + 1 = 3.
  EXPECT_DOUBLE_EQ(easy.hazardsPerRow, 2.0 / 4);
  EXPECT_DOUBLE_EQ(easy.safePerRow, 3.0 / 4);
  // The mean of the two spikes' phase times, (1 + 2) / 2; the pattern without spikes does not pull
  // it down.
  EXPECT_DOUBLE_EQ(easy.phaseTime, 1.5);
  const PatternStats::Row& enemy = stats.Rows()[1];
  EXPECT_EQ(enemy.kind, "Enemy Hard");
  EXPECT_DOUBLE_EQ(enemy.enemies, 1);
  EXPECT_DOUBLE_EQ(enemy.spawners, 1);
  EXPECT_DOUBLE_EQ(enemy.safePerRow, 2.0 / 2) << "the two ground cells: not the enemy's, nor the lift's";
  // Far ends of the three: 3, 3, 2. The easy near ends (3; 2 3) fit all; the hard enemy's (2 3) too.
  ASSERT_FALSE(stats.Fits().empty());
  EXPECT_EQ(stats.Fits()[0].list, "Easy");
  // Fits are counted over the far ends of the whole set, not just of Easy patterns. Far end 2 is
  // met only by the near ends 2 3, far end 3 by both.
  EXPECT_EQ(stats.Fits()[0].fitting, 3);
  EXPECT_EQ(stats.Fits()[0].farEnds, 3);
  for (const auto& f : stats.Fits()) {
    if (f.list == "Medium") {
      EXPECT_EQ(f.fitting, 0) << "no medium patterns at all";
    }
  }
  EXPECT_NE(stats.Text().find("Enemy Hard"), std::string::npos);
}

}  // namespace
}  // namespace grel
