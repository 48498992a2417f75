#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PatternFixture.h"
#include "tools/patterns/PatternCells.h"
#include "tools/patterns/PatternTimeline.h"
#include "tools/patterns/PatternWalk.h"

namespace grel {
namespace {

using Grid = std::vector<std::string>;

// One lane (line 3) from the near end (right) to the far end, the player standing on its near-end
// cell when the tiles start; holes elsewhere unless a case draws them.
struct WalkCase {
  const char* name;
  Grid grid;
  std::string legend;
  bool through;  // a way out by the far end without a hit
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

Grid Lane(const std::string& lane, const std::string& below = "") {
  const std::string empty(lane.size(), '.');
  return {empty, empty, empty, lane, below.empty() ? empty : below, empty, empty};
}

const std::string kQuickSpikes = "legend:\n  s: {tile: Spikes, phaseTime: 0.5}\n";
const std::string kSlowSpikes = "legend:\n  s: {tile: Spikes, phaseTime: 2}\n";
const std::string kRaft = "legend:\n  m: {tile: MovingPlatform, movingDirection: Vertical, positiveMoves: 1, negativeMoves: 1}\n";
// The raft's first trip heads for the far end, so it is away from the near end at the start.
const std::string kShortRaft =
    "legend:\n  m: {tile: MovingPlatform, movingDirection: Vertical, positiveMoves: 1, negativeMoves: 0}\n";

const WalkCase kCases[] = {
    // Seven spikes in step: crossing them takes seven hops of 0.22 s, longer than a 0.5 s quiet phase.
    {"ALaneInStepWithAShortQuietPhase", Lane("#sssssss#"), kQuickSpikes, false},
    {"ALaneInStepWithALongQuietPhase", Lane("#sssssss#"), kSlowSpikes, true},
    // Crossing one cell needs it quiet from the last part of the hop on to the first part of the
    // hop off: 0.3 s at 0.22 s a hop.
    {"AFireQuietForLessThanItsHops", Lane("#f#"), "legend:\n  f: {tile: Fire, phaseTime: 0.28}\n", false},
    {"AFireQuietForItsHops", Lane("#f#"), "legend:\n  f: {tile: Fire, phaseTime: 0.4}\n", true},
    {"AButtonBehindItsOwnDoor", Lane("#b#d#"), "", false},
    {"AButtonBeforeItsDoor", Lane("#d#b#"), "", true},
    // Sliding ground pushing down, off the lane: into a hole, or onto ground that leads on.
    {"ASlideIntoAHole", Lane("##v#"), "", false},
    {"ASlideOntoGround", Lane("##v#", "###."), "", true},
    // The raft starts on its home cell, away from the player: it must be waited for.
    {"APlatformThatMustBeWaitedFor", Lane("#=m=#"), kRaft, true},
    {"APlatformThatNeverComes", Lane("#=m.#"), kShortRaft, false},
};

class PatternWalkCaseTest : public test::PatternFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(PatternWalkCaseTest, FindsAWayWithoutAHitOnlyWhereThereIsOne) {
  const WalkCase& c = GetParam();
  const int length = int(c.grid[3].size());
  PatternLayout layout = Read(File("type: Easy, gridZ: " + std::to_string(length), c.grid, c.legend));
  ASSERT_NE(layout.root, nullptr);
  PatternCells cells(layout);
  for (const CellNote& note : cells.Notes()) ADD_FAILURE() << note.text;
  const int far = 1 << 3 | (c.grid[4][0] == '#' ? 1 << 4 : 0);
  PatternWalk::Reach r = PatternWalk(cells, far).FromCell(3, length - 1);
  EXPECT_EQ(r.farEnd, c.through);
  if (!c.through) {
    // The place to look at lies before the far end, at a moment the player got there unhurt.
    EXPECT_GT(r.farthestAlong, 0);
    EXPECT_GE(r.farthestTime, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Walks, PatternWalkCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PatternWalkTest : public test::PatternFixture {};

TEST_F(PatternWalkTest, WaitingForTheRaftTakesAsLongAsItsTripAndAHopEachWay) {
  // Defaults: 4 units a second, 0.3 s at each end, cells of 2: the raft reaches the far end of its
  // rail after 0.5 s, rests, is over the near end from 1.8 s to 2.1 s, and back over the far end
  // 1 s later; then a hop off and a hop out.
  PatternLayout layout = Read(File("type: Easy, gridZ: 5", Lane("#=m=#"), kRaft));
  PatternCells cells(layout);
  PatternWalk::Reach r = PatternWalk(cells, 1 << 3).FromCell(3, 4);
  ASSERT_TRUE(r.farEnd);
  EXPECT_GE(r.seconds, 3.0f);
  EXPECT_LE(r.seconds, 3.5f);
}

TEST_F(PatternWalkTest, TheTimelineHoldsEachRhythmWhereAndWhenItHurts) {
  // Line 3: spikes down first, fire lit first, ground; an axe on line 2 chopping the ground below
  // it (FRONT, +x); a shooter on line 1 firing down the last column.
  const Grid grid = {"....", "...G", "..A.", "tf##", "....", "....", "...."};
  const std::string legend =
      "legend:\n"
      "  t: {tile: Spikes, phaseTime: 1}\n"
      "  f: {tile: Fire, phaseTime: 1, fireOn: true}\n"
      "  A: {tile: ChoppingBlock, standCycle: [FRONT], phaseTime: 1}\n"
      "  G: {tile: Shooter, standCycle: [FRONT], bulletDistance: 3, bulletMinSpeed: 4, phaseTime: 1}\n";
  PatternLayout layout = Read(File("type: Easy, gridZ: 4", grid, legend));
  PatternCells cells(layout);
  const PatternTimeline timeline(cells, PatternTimeline::Ticks(4));
  auto at = [](float seconds) { return PatternTimeline::Ticks(seconds); };
  struct Moment {
    int across, along;
    float seconds;
    bool danger;
  } moments[] = {
      {3, 0, 0.5f, false}, {3, 0, 1.5f, true},  {3, 0, 2.5f, false},  // spikes: up the second phase
      {3, 1, 0.5f, true},  {3, 1, 1.5f, false}, {3, 1, 2.5f, true},   // fire: lit the first
      {3, 2, 0.2f, false}, {3, 2, 0.5f, true},  {3, 2, 0.9f, false},  // the axe: a third in to two thirds
      {3, 2, 1.5f, true},                                             // again each rest
      // The bolt, fired half-way through each rest at 2 cells a second, hurts within three
      // quarters of a cell: the first cell 0.625 s to 1.375 s, the second from 1.125 s, the third
      // from 1.625 s until it has flown its three cells at 2 s; never a fourth.
      {2, 3, 0.55f, false}, {2, 3, 0.7f, true},  {3, 3, 1.0f, false}, {3, 3, 1.3f, true},
      {4, 3, 1.55f, false}, {4, 3, 1.8f, true},  {5, 3, 2.2f, false}, {5, 3, 3.2f, false},
  };
  for (const Moment& m : moments)
    EXPECT_EQ(timeline.Danger(cells.Index(m.across, m.along), at(m.seconds)), m.danger)
        << "cell " << m.across << ", " << m.along << " at " << m.seconds << " s";
  EXPECT_TRUE(timeline.DangerDuring(cells.Index(3, 0), at(0.5f), at(1.2f)));
  EXPECT_FALSE(timeline.DangerDuring(cells.Index(3, 3), at(0.1f), at(0.4f)));
  EXPECT_TRUE(timeline.DangerDuring(cells.Index(3, 3), at(3.9f), at(4.5f)));  // beyond the timeline
}

}  // namespace
}  // namespace grel
