#pragma once
// What every cell of a pattern holds moment by moment, in ticks of kTick seconds from the moment
// its tiles start: whether something there can hurt a player (raised or sinking spikes, a lit
// fire, a fallen axe, a bolt passing) and where each moving platform stands. Worked out from the
// tiles' own rhythms as PatternCells read them, so that a walk can ask about any moment.
//
// The hurting reach is generous on purpose (a bolt is dangerous while within three quarters of a
// cell of a cell's centre, an axe from the moment it starts down until it is back up, spikes until
// they have sunk): a way found past it is a way a player really has.
#include <map>
#include <vector>

#include "tools/patterns/PatternCells.h"

namespace grel {

class PatternTimeline {
 public:
  static constexpr float kTick = 0.02f;
  static int Ticks(float seconds);  // rounded up: a step never looks shorter than it is

  // `ticks`: how far the timeline runs; `clockStart`: per cell, the second its tiles start (a
  // pattern laid later starts later); empty for every cell at 0.
  PatternTimeline(const PatternCells& cells, int ticks, std::vector<float> clockStart = {});

  int Length() const { return ticks_; }
  bool Danger(int cell, int tick) const { return DangerDuring(cell, tick, tick); }
  // Anything dangerous on `cell` from tick `from` to tick `to`, both included; moments beyond the
  // timeline count as dangerous (nothing can be proved there).
  bool DangerDuring(int cell, int from, int to) const;
  // The cell of its rail over which the platform of `home` stands at `tick` (near enough to step on
  // or off), or -1 while it is between cells.
  int PlatformOver(int home, int tick) const;
  // The shortest quiet spell between two dangerous spells on `cell`, in ticks (0: never dangerous
  // or never quiet).
  int QuietSpell(int cell) const;

 private:
  int ShortestQuiet(int cell) const;
  void Mark(int cell, float from, float to);  // seconds since the cell's clock started
  void Rhythm(int cell);
  void Stand(int cell);
  void Platform(int home);
  float Start(int cell) const { return start_.empty() ? 0.0f : start_[std::size_t(cell)]; }

  const PatternCells& cells_;
  int ticks_;
  std::vector<float> start_;
  std::vector<std::vector<char>> danger_;        // per cell, per tick; empty: never dangerous
  std::vector<std::vector<int>> dangerCount_;    // running totals of danger_, for spans
  std::vector<int> quiet_;                       // QuietSpell, per cell
  std::map<int, std::vector<int>> platforms_;   // by home cell: the rail cell under it per tick
};

}  // namespace grel
