#pragma once
// Where the game's resources are. Looked for, in this order: where `cmake --install` put them
// beside the installed program, the source tree the program was built from (both found relative
// to the program, so an installed game or a whole checkout may move), and last where the source
// tree was when the program was built. A folder counts when it holds Scenes/build.yaml.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace grel {

struct ResourceFolder {
  // The folders tried for a program in `programDir`, in order.
  static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& programDir);
  // Whether `folder` holds the game's resources.
  static bool Holds(const std::filesystem::path& folder);
  // The first candidate that holds the resources, or none.
  static std::optional<std::filesystem::path> Find(const std::filesystem::path& programDir);
  // The resources a program in `programDir` uses: `given` (its --resources) when that holds
  // them, else the first candidate that does; none, with `error` saying why, otherwise.
  static std::optional<std::filesystem::path> Choose(const std::optional<std::filesystem::path>& given,
                                                     const std::filesystem::path& programDir, std::string& error);
  // The folder of the running program (empty when the system cannot tell).
  static std::filesystem::path ProgramDir();
};

}  // namespace grel
