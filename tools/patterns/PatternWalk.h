#pragma once
// Where a player can get to on one pattern without being hit, moment by moment: the walk searches
// states of (cell, moment, what it is doing, the buttons pressed so far) in ticks of
// PatternTimeline::kTick. A hop takes the player's moveTime (a slide the sliding tiles' time) and
// exposes it to the cell it leaves for the first kExposure of the hop and to the cell it lands on
// for the last kExposure; a player may wait on any cell that stays quiet. Pots are smashed (a bump
// of half a hop first), doors open once a button wired to them has been pressed, sliding ground
// and turn-back cells move the player on by themselves (a refused forced step leaves it
// standing), a moving platform is boarded, ridden and left only while it stands over a cell of its
// rail, a step into a hole is a fall. The goal ends the walk. Enemies are not followed: they
// choose their own steps and cannot be bounded here.
#include <vector>

#include "tools/patterns/PatternCells.h"

namespace grel {

struct WalkOptions {
  float hopTime = 0.22f;    // the player's moveTime
  float slideTime = 0.35f;  // a step from sliding ground
  float entryWindow = 12;   // seconds within which a player may come in from the pattern before
  float horizon = 40;       // seconds the walk looks ahead; nothing is proved beyond
  std::vector<float> clockStart;  // per cell, the second its tiles start; empty: all at 0
  bool firstWayOut = false;  // stop at the first way out (or the goal), not every far-end entrance
  // The times of the game's own templates (the player's moveTime, the sliding tiles' step).
  static WalkOptions FromTemplates();
};

class PatternWalk {
 public:
  static constexpr float kExposure = 0.6f;

  // `topEntrances`: the far-end mask, the cells across through which the player may leave.
  PatternWalk(const PatternCells& cells, int topEntrances, WalkOptions options = WalkOptions::FromTemplates());

  struct Reach {
    bool farEnd = false;  // left through a far-end entrance
    int exits = 0;        // the far-end entrances it can leave through, as a mask
    bool goal = false;
    float seconds = 0;    // when the first way out (or the goal) was reached
    // Where the walk got farthest towards the far end, and the first moment it stood there: the
    // place to look at when there is no way.
    int farthestAcross = -1, farthestAlong = -1;
    float farthestTime = 0;
    // The shortest quiet spell of a timed hazard the walk had to step on, in seconds (0: none).
    float narrowestWindow = 0;
  };
  // Standing on a cell (the start mark) when the tiles start.
  Reach FromCell(int across, int along) const;
  // Coming in from the pattern before, onto the near-end cell `across`, at any moment of the
  // entry window.
  Reach FromNearEnd(int across) const;

 private:
  struct Start {
    int cell;
    int tick;
    bool fromOutside;
  };
  Reach Search(const std::vector<Start>& starts) const;

  const PatternCells& cells_;
  int top_;
  WalkOptions options_;
};

}  // namespace grel
