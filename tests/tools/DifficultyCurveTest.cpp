/*
 * Pins down the score of a single board, the breaks found along a curve of level means, and the
 * picture drawn of that curve. No board is laid here: the first test scores hand-written figures,
 * and the others start from ReportOf, which turns wished-for means into the sums a curve is built
 * from. That curve is then asked for its points and breaks, or plotted to raw pixels that are
 * probed by position and colour.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tools/patterns/DifficultyCurve.h"

namespace grel {
namespace {

TEST(DifficultyCurveTest, AScoreGrowsWithHazardsEnemiesCrowdingAndATightWindow) {
  // 20 rows 7 wide, 100 safe cells: 2 cells a row are not safe.
  const BoardDifficulty plain{4, 0, 100, 20, 7, 0};
  // The board has 20 x 7 = 140 cells, 40 of them not safe, so 40 / 20 rows adds 2 to the 4
  // hazards. The window of 0 adds nothing.
  EXPECT_DOUBLE_EQ(plain.Score(), 4 + 2.0);
  struct Harder {
    const char* what;
    BoardDifficulty board;
  } harder[] = {
      {"a hazard more", {5, 0, 100, 20, 7, 0}},
      {"an enemy", {4, 1, 100, 20, 7, 0}},
      {"fewer safe cells", {4, 0, 80, 20, 7, 0}},
      {"a quiet spell to hit", {4, 0, 100, 20, 7, 1.5f}},
  };
  for (const Harder& h : harder) EXPECT_GT(h.board.Score(), plain.Score()) << h.what;
  EXPECT_GT((BoardDifficulty{4, 0, 100, 20, 7, 0.5f}).Score(), (BoardDifficulty{4, 0, 100, 20, 7, 1.0f}).Score())
      << "the narrower the window, the harder";
  EXPECT_DOUBLE_EQ((BoardDifficulty{0, 1, 140, 20, 7, 0}).Score(), 3.0) << "an enemy weighs three hazards";
}

// Two boards a level, scoring the level's mean plus and minus `spread`.
PatternBoards::Report ReportOf(const std::vector<double>& scores, std::set<int> bosses, double spread = 0) {
  PatternBoards::Report report;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    PatternBoards::Figures& f = report.levels[int(i) + 1];
    f.boards = 2;
    f.score = 2 * scores[i];
    // A report keeps sums, not means. Two boards at s + d and s - d have squares adding up to 2 x
    // (s x s + d x d): a mean of 10 with a spread of 0.5 gives 2 x 100.25 = 200.5.
    f.scoreSquares = 2 * (scores[i] * scores[i] + spread * spread);
  }
  report.bosses = std::move(bosses);
  return report;
}

TEST(DifficultyCurveTest, BreaksAreDipsBeyondTheToleranceAndBossesNotAboveTheirNeighbours) {
  struct Case {
    const char* name;
    std::vector<double> scores;  // levels 1, 2, ...
    std::set<int> bosses;
    std::vector<std::string> breaks;
    double spread = 0;  // of each level's two boards about its mean
  } cases[] = {
      {"Rising", {4, 5, 6, 7}, {}, {}},
      {"ASmallDipWithinTheTolerance", {10, 9.6, 11}, {}, {}},
      {"ADipBeyondIt", {10, 9.4, 11}, {}, {"2 scores 9.40, below 10.00 at 1 by more than 5%"}},
      // Boards 0.5 either side: a standard error of 0.5 each, so 1.4 of the dip is chance.
      {"ADipTheBoardsSpreadExplains", {10, 8.2, 11}, {}, {}, 0.5},
      {"ADipBeyondTheSpread", {10, 8.0, 11}, {}, {"2 scores 8.00, below 10.00 at 1 by more than 5%"}, 0.5},
      {"ABossAboveBoth", {4, 9, 5, 6}, {2}, {}},
      // After a boss the curve goes on from the level before it.
      {"ABossBelowTheLevelAfter", {4, 5, 6}, {2}, {"boss 2 scores 5.00, not above 6.00 at 3"}},
      {"ABossBelowTheLevelBefore", {6, 5, 7}, {2},
       {"2 scores 5.00, below 6.00 at 1 by more than 5%", "boss 2 scores 5.00, not above 6.00 at 1",
        "boss 2 scores 5.00, not above 7.00 at 3"}},
      {"ADropAfterABossBelowTheLevelBeforeIt", {6, 9, 5}, {2}, {"3 scores 5.00, below 6.00 at 1 by more than 5%"}},
  };
  // The dip cases sit close on either side of the limit. From 10, 5% allows a fall to 9.5, so 9.6
  // passes and 9.4 breaks; with a spread of 0.5 about 1.4 more is allowed, which puts the limit
  // near 8.1, between 8.2 and 8.0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DifficultyCurve curve(ReportOf(c.scores, c.bosses, c.spread));
    ASSERT_EQ(curve.Points().size(), c.scores.size());
    EXPECT_DOUBLE_EQ(curve.Points()[0].score, c.scores[0]) << "the mean over the level's boards";
    EXPECT_EQ(curve.Breaks(), c.breaks);
  }
}

TEST(DifficultyCurveTest, ThePlotHasItsAxesTheCurveAndTheBossesInTheirColours) {
  // With 20 at y 20 and zero on the step axis at y 60, the score of 10 at step 2 lands at y 40.
  // Steps are 130 / 3 pixels apart, so step 3 is at x 136.
  DifficultyCurve curve(ReportOf({5, 10, 20, 10}, {3}));
  const int w = 200, h = 100;
  const std::vector<unsigned char> rgb = curve.Plot(w, h);
  ASSERT_EQ(rgb.size(), std::size_t(w * h * 3));
  auto colour = [&](int x, int y) {
    const unsigned char* p = &rgb[std::size_t((y * w + x) * 3)];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  auto count = [&](const std::vector<int>& c, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = x0; x < x1; ++x) n += colour(x, y) == c;
    return n;
  };
  const std::vector<int> ink{40, 40, 40}, curveBlue{30, 100, 200}, bossRed{200, 40, 40};
  EXPECT_EQ(colour(50, 40), ink) << "the score axis on the left";
  EXPECT_EQ(colour(120, h - 40), ink) << "the step axis at the bottom";
  // Steps 1 to 4 lie at x 50 to 180; the top of the plot is the highest score, 20.
  EXPECT_GT(count(bossRed, 130, 145), 20) << "the boss point at step 3";
  EXPECT_EQ(count(bossRed, 0, 125), 0);
  EXPECT_EQ(colour(136, 20), bossRed) << "at the top: the highest score";
  EXPECT_GT(count(curveBlue, 60, 120), 40) << "the line from step 1 to step 2";
  EXPECT_EQ(colour(50 + 130 / 3, 40), curveBlue) << "step 2's point, half-way up";
}

}  // namespace
}  // namespace grel
