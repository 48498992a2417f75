#pragma once
// How hard a laid board is, as one number, and the curve of that number over a mode's levels,
// distance bands or floors.
//
// A board's score: its hazards, three for each enemy (those its lifts keep up included), what its rows hold besides safe cells (the
// width less the mean safe cells per row: a crowded board leaves few places to stand), and two
// over the narrowest quiet spell, in seconds, of a timed hazard the walk had to step on (a tight
// window is hard to hit). The curve is the mean score of the boards of each step; it holds when
// no step falls below the one before by more than the tolerance (a share of the one before) and
// the boards' own spread (twice the standard error of the difference: steps laid by the same
// rules differ by chance), and every boss step scores above both its neighbours.
//
//   grel-patterns curve --mode level [--from N] [--to N] [--count N] [--seed N] [--png FILE]
//
// lays the boards as `grel-patterns boards` does, prints the curve and what breaks it, draws it
// into FILE (default curve-<mode>.png) and exits 0 when it holds, 1 when it does not, 2 on a
// usage or set-up error.
#include <string>
#include <vector>

#include "tools/patterns/PatternBoards.h"

namespace grel {

struct BoardDifficulty {
  int hazards = 0, enemies = 0, safeCells = 0, rows = 0, width = 0;
  float narrowest = 0;  // seconds; 0: no timed hazard on the way
  double Score() const;
};

class DifficultyCurve {
 public:
  static constexpr double kTolerance = 0.05;

  struct Point {
    int step = 0;
    double score = 0;  // mean over the step's boards
    double error = 0;  // the standard error of that mean
    bool boss = false;
  };
  explicit DifficultyCurve(const PatternBoards::Report& report);

  const std::vector<Point>& Points() const { return points_; }
  // What breaks the curve, one line each: a dip, a boss step not above a neighbour.
  std::vector<std::string> Breaks(double tolerance = kTolerance) const;
  std::string Text(const std::string& mode) const;
  // The plot as RGB pixels, `width` x `height`: axes with a tick per step, the curve, boss
  // steps marked.
  std::vector<unsigned char> Plot(int width, int height) const;
  bool WritePng(const std::string& path, int width = 800, int height = 400) const;

  static int Main(const std::vector<std::string>& args);

 private:
  std::vector<Point> points_;
};

}  // namespace grel
