#pragma once
// grel-patterns boards: boards assembled the way a mode assembles them, each proved passable.
//
//   grel-patterns boards --mode level --from 1 --to 40 --count 10000 --seed S
//   grel-patterns boards --mode endless --from 1 --to 12 --count 10000 --seed S
//   grel-patterns boards --mode floor --from 1 --to 40 --count 10000 --seed S
//
// Loads the mode's scene headless and lets the mode's own builder lay the board, exactly as the
// game does: the level scene's BoardManager for a level ("Game2"); the floor mode's Game3 for a
// floor, built as when the floor before is reached ("Game3"); the endless mode's Game1 for a run
// ("Game1"), laid pattern after pattern as the character advances, proved in bands of kBandRows
// rows (band 1 from the start mark, every later band from each way in at its near end to a way
// out at its far end, each pattern's tiles started when the mode lays it for a player keeping
// pace with the camera). Each board is read back as one grid (AssembledBoard) and walked with the
// pattern checker's rules, across the joins between patterns. Board i (from 0) is level, band or
// floor from + i mod (to - from + 1), with the random generator seeded S + i just before it is
// laid (for a band: before its run is started), so "--from L --to L --count 1 --seed X" lays
// the board of seed X again.
//
// Prints the share of impassable boards with the first few that failed (seed, level, why, and
// their patterns), then per level the mean hazards, enemies (those the lifts keep up included)
// and length in rows, so that the
// difficulty curve can be read. Exits 0 when every board is passable, 1 otherwise, 2 on a usage
// or set-up error.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace grel {

struct BoardsOptions {
  std::string mode = "level";
  int from = 1;
  int to = 40;
  int count = 10000;
  std::uint64_t seed = 1;
};

class PatternBoards {
 public:
  static constexpr int kFailuresShown = 5;
  static constexpr int kBandRows = 100;  // an endless run is proved in bands of this many rows

  // What one board stands for in each mode ("level", "band", "floor") and its plural.
  static const char* StepName(const std::string& mode);
  static const char* StepNames(const std::string& mode);

  struct Failure {
    std::uint64_t seed = 0;
    int level = 0;
    std::string reason;
    std::vector<std::string> patterns;  // start first
  };
  struct Figures {
    int boards = 0;
    long hazards = 0, enemies = 0, length = 0;  // sums over the level's boards
    long safe = 0;                               // safe cells
    double score = 0;                            // difficulty scores (DifficultyCurve.h)
    double scoreSquares = 0;                     // and their squares, for the spread
  };
  struct Report {
    std::string error;  // set-up failed: no board was laid
    int boards = 0;
    int impassable = 0;
    std::vector<Failure> failures;  // the first kFailuresShown
    std::map<int, Figures> levels;
    std::set<int> bosses;  // the levels or floors that are boss ones
    std::string Text(const BoardsOptions& options) const;
  };

  // The arguments after "boards"; false with `error` on a bad one.
  static bool Parse(const std::vector<std::string>& args, BoardsOptions& options, std::string& error);
  // Lays and proves the boards with the resources of ResourceText's root (types registered and
  // settings loaded by the caller).
  static Report Run(const BoardsOptions& options);
  // The command: parses, runs, prints; the exit status.
  static int Main(const std::vector<std::string>& args);
};

}  // namespace grel
