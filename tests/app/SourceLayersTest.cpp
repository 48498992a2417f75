/*
 * Reads the source tree line by line and reports includes that point to a higher layer. The two
 * lists hold the order, one for the top folders and one for those inside platform; Rank turns a
 * folder into its place, and UpwardIncludes compares the places of includer and included. A new
 * folder must be entered in its list at the right height.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace grel {
namespace {
namespace fs = std::filesystem;

// Lowest first: a folder may include its own headers and those of folders before it.
const std::vector<std::string> kGameFolders = {"platform", "tileworld", "tiles",   "patterns", "shell",
                                               "modes",    "android",   "traingame", "app"};
const std::vector<std::string> kEngineFolders = {"core",    "data",   "java",  "input", "physics",
                                                 "render",  "audio",  "anim",  "tween", "ui"};

int Rank(const std::vector<std::string>& order, const std::string& folder) {
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == folder) return static_cast<int>(i);
  // An unlisted folder ranks below all listed ones: as the target of an include it is skipped, but
  // as the includer it makes every include of a listed folder count as upward.
  return -1;
}

// Every include of a folder above the includer's own, as "file: included".
std::vector<std::string> UpwardIncludes(const fs::path& src) {
  // Only quoted includes match. The second group is set when another folder follows the first:
  // "platform/core/Log.h" gives platform and core, "app/CommandLine.h" gives app and an empty
  // second group.
  const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+)/(?:([a-z]+)/)?)re");
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    auto part = relative.begin();
    const std::string top = part->string();
    const std::string engineFolder = top == "platform" && ++part != relative.end() ? part->string() : "";
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const int to = Rank(kGameFolders, m[1]);
      if (to < 0) continue;  // a library's header
      bool upward = to > Rank(kGameFolders, top);
      // Within platform both top ranks are equal, so the inner folders decide: data (1) may
      // include core (0), but core including data is reported.
      if (!upward && top == "platform" && m[1] == "platform")
        upward = Rank(kEngineFolders, m[2]) > Rank(kEngineFolders, engineFolder);
      if (upward) found.push_back(relative.string() + ": " + line);
    }
  }
  return found;
}

TEST(SourceLayersTest, EveryFolderIncludesOnlyItselfAndTheFoldersBelowIt) {
  const fs::path src = fs::path(GREL_RESOURCE_DIR).parent_path() / "src";
  ASSERT_TRUE(fs::is_directory(src / "platform" / "core")) << src;
  std::string report;
  // Joining the lines first makes one failure show every offending include.
  for (const auto& line : UpwardIncludes(src)) report += line + "\n";
  EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace grel
