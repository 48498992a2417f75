/*
 * Checks the game's pattern folders as data: that they are sound, that they hold enough variety,
 * and that difficulty rises. The fixture reads the Patterns folder before each test and keeps
 * pointers to the layouts that could be read, from which the counts and statistics are taken. The
 * soundness test goes through PatternChecker with folder paths instead. A change to the pattern
 * files alone can therefore make these tests fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "support/PatternFixture.h"
#include "tiles/SlidingGroundCorner.h"
#include "tiles/SlidingGroundStraight.h"
#include "tools/patterns/PatternCells.h"
#include "tools/patterns/PatternChecker.h"
#include "tools/patterns/PatternFolder.h"
#include "tools/patterns/PatternStats.h"

namespace grel {
namespace {

// The game's own pattern set, as the modes draw from it.
class PatternSetTest : public test::PatternFixture {
 protected:
  void SetUp() override {
    test::PatternFixture::SetUp();
    entries = PatternFolder::Read(std::filesystem::path(GREL_RESOURCE_DIR) / "Patterns");
    // The pointers lead into entries, so that vector must not be resized or reassigned after this
    // loop. Entries that could not be read stay out of the counts and statistics.
    for (const auto& e : entries)
      if (e.read) layouts.push_back(&e.layout);
  }
  std::vector<PatternFileEntry> entries;
  std::vector<const PatternLayout*> layouts;
};

TEST_F(PatternSetTest, EveryPatternOfTheGameAndOfTheSandboxIsSound) {
  for (const char* folder : {"Patterns", "Sandbox"}) {
    SCOPED_TRACE(folder);
    PatternChecker::Report report = PatternChecker::CheckFolder(std::filesystem::path(GREL_RESOURCE_DIR) / folder);
    for (const auto& p : report.problems) ADD_FAILURE() << p.Text();
    // A folder with no patterns would have no problems to report, so the count is checked as well.
    EXPECT_GT(report.patterns, 0);
  }
}

TEST_F(PatternSetTest, HoldsEnoughOfEachKindAndEveryTileAndEnemy) {
  std::map<std::string, int> count;
  std::set<CellKind> kinds;
  std::set<std::string> enemies, tiles;
  for (const PatternLayout* l : layouts) {
    const Pattern& p = *l->root->GetComponent<Pattern>();
    // Enemy patterns are counted by their enemy type: an Easy_Boss one adds to "Enemy Easy_Boss",
    // not to a common Enemy count.
    count[p.type == Pattern::Type::Enemy ? "Enemy " + Pattern::EnemyTypeName(p.enemyType) : Pattern::TypeName(p.type)]++;
    PatternCells cells(*l);
    for (int i = 0; i < cells.Width() * cells.Length(); ++i) kinds.insert(cells.At(i).kind);
    for (const PatternCell& c : l->cells) {
      if (c.enemy) enemies.insert(c.enemy->Name());
      if (!c.tile) continue;
      // The straight and corner components are asked for first, so a tile that has one of them is
      // never counted as plain.
      if (c.tile->GetComponent<SlidingGroundStraight>()) tiles.insert("straight");
      else if (c.tile->GetComponent<SlidingGroundCorner>()) tiles.insert("corner");
      else if (c.tile->GetComponent<SlidingGround>()) tiles.insert("plain");
    }
  }
  const std::map<std::string, int> least = {
      {"Introductory", 2}, {"Start", 3}, {"End", 3}, {"Connector", 5}, {"Easy", 14}, {"Medium", 12}, {"Hard", 10},
      {"Enemy Easy", 3}, {"Enemy Medium", 3}, {"Enemy Hard", 3},
      {"Enemy Easy_Boss", 2}, {"Enemy Medium_Boss", 2}, {"Enemy Hard_Boss", 2}};
  // A kind with no patterns reads as 0 from the map and fails here by name.
  for (const auto& [kind, n] : least) EXPECT_GE(count[kind], n) << kind;
  for (CellKind k : {CellKind::Ground, CellKind::Start, CellKind::Goal, CellKind::TurnBack, CellKind::Pot,
                     CellKind::Coin, CellKind::Spikes, CellKind::Fire, CellKind::Button, CellKind::Door,
                     CellKind::Platform, CellKind::Sliding, CellKind::Chopper, CellKind::Shooter, CellKind::Spawner})
    EXPECT_TRUE(kinds.count(k)) << PatternCells::Info(k).name;
  for (const char* sliding : {"plain", "straight", "corner"}) EXPECT_TRUE(tiles.count(sliding)) << sliding << " sliding ground";
  for (const char* enemy : {"Chaser", "Ambusher", "Wanderer", "Slime"}) EXPECT_TRUE(enemies.count(enemy)) << enemy;
}

TEST_F(PatternSetTest, DifficultyRisesFromEasyToHardAndEveryFarEndFindsAFit) {
  PatternStats stats(layouts);
  std::map<std::string, PatternStats::Row> rows;
  for (const auto& r : stats.Rows()) rows[r.kind] = r;
  const char* ladder[] = {"Easy", "Medium", "Hard"};
  for (int i = 0; i + 1 < 3; ++i) {
    SCOPED_TRACE(std::string(ladder[i]) + " to " + ladder[i + 1]);
    // References into a std::map stay valid when the second lookup inserts a row.
    const auto &a = rows[ladder[i]], &b = rows[ladder[i + 1]];
    // The steps multiply: with 1 hazard per row in Easy, Medium needs more than 1.3, and Hard then
    // more than 1.69.
    EXPECT_GT(b.hazardsPerRow, a.hazardsPerRow * 1.3) << "plainly more hazards";
    EXPECT_LT(b.safePerRow, a.safePerRow) << "fewer safe cells";
    EXPECT_LT(b.phaseTime, a.phaseTime) << "tighter timing";
  }
  const char* enemyLadder[] = {"Enemy Easy", "Enemy Easy_Boss", "Enemy Medium", "Enemy Medium_Boss", "Enemy Hard",
                               "Enemy Hard_Boss"};
  for (int i = 0; i + 1 < 6; ++i) {
    SCOPED_TRACE(std::string(enemyLadder[i]) + " to " + enemyLadder[i + 1]);
    const auto &a = rows[enemyLadder[i]], &b = rows[enemyLadder[i + 1]];
    // Ties are allowed on this ladder, and a spawner weighs as much as an enemy: 2 enemies and 1
    // spawner rank level with 3 enemies.
    EXPECT_GE(b.enemies + b.spawners, a.enemies + a.spawners) << "more enemies";
    EXPECT_LE(b.safePerRow, a.safePerRow) << "fewer safe cells";
  }
  for (const auto& f : stats.Fits()) EXPECT_EQ(f.fitting, f.farEnds) << f.list << ": a far end no pattern fits";
}

}  // namespace
}  // namespace grel
