#pragma once
// grel-patterns boards: boards assembled the way a mode assembles them, each proved passable.
//
//   grel-patterns boards --mode level --from 1 --to 40 --count 10000 --seed S
//
// Loads the mode's scene headless ("Game2" for the level mode) and, board after board, lets its
// own BoardManager and PatternLoader lay the board of a level, exactly as the game does after a
// scene load; then reads the laid board back as one grid (AssembledBoard) and searches it from
// the start mark to the goal with the pattern checker's rules. Board i (from 0) is level
// from + i mod (to - from + 1) with the random generator seeded S + i just before it is laid,
// so "--from L --to L --count 1 --seed X" lays again the board of seed X at level L.
//
// Prints the share of impassable boards with the first few that failed (seed, level, why, and
// their patterns), then per level the mean hazards, enemies and length in rows, so that the
// difficulty curve can be read. Exits 0 when every board is passable, 1 otherwise, 2 on a usage
// or set-up error.
#include <cstdint>
#include <map>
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

  struct Failure {
    std::uint64_t seed = 0;
    int level = 0;
    std::string reason;
    std::vector<std::string> patterns;  // start first
  };
  struct Figures {
    int boards = 0;
    long hazards = 0, enemies = 0, length = 0;  // sums over the level's boards
  };
  struct Report {
    std::string error;  // set-up failed: no board was laid
    int boards = 0;
    int impassable = 0;
    std::vector<Failure> failures;  // the first kFailuresShown
    std::map<int, Figures> levels;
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
