#pragma once
// grel-patterns: the pattern designer's tools.
//   grel-patterns check DIR   every pattern file under DIR read and proved sound; one line per
//                             problem, then the count by kind; exits 1 on any problem
//   grel-patterns show FILE   one pattern drawn in colour
//   grel-patterns stats DIR   how hard each kind is: hazards and safe cells per row, enemies
//   grel-patterns boards ...  boards laid as a mode lays them, each proved passable (PatternBoards.h)
// Tile templates and the shared legend come from the game's resources, found as the game finds
// them (app/ResourceFolder.h: beside the program or in the installed tree; --resources DIR to
// use others); the cell size and board width from its settings.
#include <filesystem>
#include <string>
#include <vector>

namespace grel {

class PatternTool {
 public:
  // Runs the command line `args` (without the program's name) of a program in `programDir`;
  // returns the exit code: 0 done, 1 a problem found or no resources, 2 a bad command line.
  static int Run(std::vector<std::string> args, const std::filesystem::path& programDir);
};

}  // namespace grel
