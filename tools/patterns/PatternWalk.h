#pragma once
// Where a player can get to on one pattern, step by step, as the tiles let it: pots are smashed,
// a closed door opens once a button wired to it has been pressed, timed hazards are passed at a
// quiet moment, sliding ground and turn-back cells move the player on by themselves (a refused
// forced step leaves it standing), a moving platform carries it to any cell of its rail, a step
// into a hole is a fall. The goal ends the walk.
#include <vector>

#include "tools/patterns/PatternCells.h"

namespace grel {

class PatternWalk {
 public:
  // `topEntrances`: the far-end mask, the cells across through which the player may leave.
  PatternWalk(const PatternCells& cells, int topEntrances) : cells_(cells), top_(topEntrances) {}

  struct Reach {
    bool farEnd = false;  // left through a far-end entrance
    int exits = 0;        // the far-end entrances it can leave through, as a mask
    bool goal = false;
  };
  // Standing on a cell (the start mark).
  Reach FromCell(int across, int along) const;
  // Coming in from the pattern before, onto the near-end cell `across`.
  Reach FromNearEnd(int across) const;

 private:
  struct Step {
    int cell;
    int da, dc;  // direction in cells across and along; (0, 0) for a player free to choose
  };
  Reach Search(const std::vector<Step>& starts) const;

  const PatternCells& cells_;
  int top_;
};

}  // namespace grel
