/*
 * Turns command arguments into options, lays that many boards in a headless world and reports how
 * many cannot be crossed. Main calls Parse, Run and Report::Text in turn. For each board, Run
 * reloads the scene, seeds the random generator, has BoardManager build the level, lets one frame
 * pass and reads the result through AssembledBoard. Pattern files are read once and shared by all
 * boards, while the scene and its BoardManager are fetched anew each time.
 */
#include "tools/patterns/PatternBoards.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>

#include "patterns/BoardManager.h"
#include "patterns/PatternLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/PhysicsSystem.h"
#include "tools/patterns/AssembledBoard.h"
#include "tools/patterns/PatternFolder.h"

namespace grel {
namespace {

constexpr const char* kLevelScene = "Game2";

// The whole text must be a number: "12x" stops before the end and fails, and so do an empty text,
// a leading plus or space, and a value too large for N. A minus sign fails too when N is unsigned,
// as it is for the seed.
template <class N>
bool ReadNumber(const std::string& text, N& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The headless game: the mode's scene loaded again for every board, as after a level's goal.
class BoardBench {
 public:
  BoardBench() {
    physics_.Attach(world_);
    world_.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
    world_.SetBuildScenes(SceneFile::LoadBuildList());
  }

  // The scene's BoardManager with the pattern library loaded, or null with `error`.
  BoardManager* FreshBoard(std::string& error) {
    if (!world_.LoadSceneNow(kLevelScene)) {
      error = std::string("the scene \"") + kLevelScene + "\" cannot be loaded (see the log)";
      return nullptr;
    }
    // One frame runs before anything is looked up; PatternLoader::instance is tested only after
    // it.
    world_.Frame(0);
    SceneObject* holder = world_.FindByName("BoardManager");
    BoardManager* board = holder ? holder->GetComponent<BoardManager>() : nullptr;
    if (!board || !PatternLoader::instance) {
      error = std::string("the scene \"") + kLevelScene + "\" has no BoardManager or no PatternLoader";
      return nullptr;
    }
    PatternLoader::instance->LoadPatterns();
    return board;
  }
  // Lets the board's tiles and character start, as they do in the frame after the build.
  void Settle() { world_.Frame(0); }

 private:
  PhysicsSystem physics_;  // outlives the world
  World world_;
};

// The pattern files of the library's folder, by the name their templates carry.
bool ReadLayouts(const std::string& folder, std::vector<PatternFileEntry>& entries, AssembledBoard::Layouts& layouts,
                 std::string& error) {
  // The map stores pointers into entries, so the vector must not be resized or destroyed while
  // layouts is in use.
  entries = PatternFolder::Read(ResourceText::Root() / folder);
  for (const PatternFileEntry& e : entries) {
    // Files that failed to read are left out here. A board that uses one is then reported by
    // AssembledBoard as having no pattern file.
    if (!e.read || !e.layout.root) continue;
    auto [it, added] = layouts.emplace(e.layout.root->Name(), &e.layout);
    if (!added) {
      error = "two pattern files are named \"" + it->first + "\" (" + it->second->file + " and " + e.layout.file +
              "): their boards cannot be told apart";
      return false;
    }
  }
  if (layouts.empty()) {
    error = "no pattern file could be read under \"" + folder + "\"";
    return false;
  }
  return true;
}

// The first error the build logged, for a board that failed.
std::string BuildError() {
  // Covers the current board only, because Run clears the capture just before each build.
  for (const LogEntry& e : Log::Captured())
    if (e.level == LogLevel::Error) return e.text;
  return {};
}

}  // namespace

// Options come in key and value pairs, hence the step of two. Keys not given keep their defaults,
// and a repeated key takes its last value. Ranges are checked after the loop, so --to may come
// before --from.
bool PatternBoards::Parse(const std::vector<std::string>& args, BoardsOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& key = args[i];
    if (i + 1 >= args.size()) {
      error = key + " needs a value";
      return false;
    }
    const std::string& value = args[i + 1];
    bool ok = true;
    if (key == "--mode") options.mode = value;
    else if (key == "--from") ok = ReadNumber(value, options.from);
    else if (key == "--to") ok = ReadNumber(value, options.to);
    else if (key == "--count") ok = ReadNumber(value, options.count);
    else if (key == "--seed") ok = ReadNumber(value, options.seed);
    else {
      error = "unknown option " + key;
      return false;
    }
    if (!ok) {
      error = key + " takes a whole number, not \"" + value + "\"";
      return false;
    }
  }
  if (options.mode != "level") {
    error = "boards of the \"" + options.mode + "\" mode cannot be laid here (only --mode level)";
    return false;
  }
  if (options.from < 1 || options.to < options.from) {
    error = "levels run from 1 up: --from " + std::to_string(options.from) + " --to " + std::to_string(options.to);
    return false;
  }
  if (options.count < 1) {
    error = "--count must be at least 1";
    return false;
  }
  return true;
}

PatternBoards::Report PatternBoards::Run(const BoardsOptions& options) {
  Report report;
  auto bench = std::make_unique<BoardBench>();
  std::vector<PatternFileEntry> entries;
  AssembledBoard::Layouts layouts;
  // At least 1 after Parse, so the remainder below is defined; from being 1 or more also keeps the
  // sum within int.
  const int levels = options.to - options.from + 1;
  for (int i = 0; i < options.count; ++i) {
    BoardManager* board = bench->FreshBoard(report.error);
    if (!board) return report;
    // Waits for the first board because the folder name comes from the scene's own PatternLoader.
    // A successful read never leaves layouts empty, so it happens once.
    if (layouts.empty() && !ReadLayouts(PatternLoader::instance->patternLocation, entries, layouts, report.error))
      return report;
    // With levels 1 to 40, board 39 is level 40 and board 40 is level 1 again.
    const int level = options.from + i % levels;
    const std::uint64_t seed = options.seed + std::uint64_t(i);
    // Seeded after the scene and library are loaded, so that random draws made during loading
    // cannot shift the board a seed gives.
    Random::Seed(seed);
    Log::ClearCapture();
    board->SetupScene(level);
    bench->Settle();

    // Must come before ClearBoard, since the grid is read from the placed copies.
    AssembledBoard grid(*board, layouts);
    ++report.boards;
    Figures& figures = report.levels[level];
    ++figures.boards;
    // Boards that fail are added to the sums as well, so they count in the level's means; one that
    // could not be assembled adds no hazards.
    figures.hazards += grid.Hazards();
    figures.enemies += grid.Enemies();
    figures.length += grid.Length();
    if (!grid.Passable()) {
      ++report.impassable;
      if (int(report.failures.size()) < kFailuresShown) {
        Failure f{seed, level, grid.Problem(), grid.Patterns()};
        // The most direct cause wins: a grid that could not be put together, then an error logged
        // by the build, then the outcome of the search.
        if (f.reason.empty()) f.reason = BuildError();
        if (f.reason.empty()) f.reason = grid.HasGoal() ? "no way from the start mark to the goal" : "no goal";
        report.failures.push_back(std::move(f));
      }
    }
    board->ClearBoard();
    bench->Settle();
  }
  return report;
}

std::string PatternBoards::Report::Text(const BoardsOptions& options) const {
  std::string out;
  char line[160];
  // The last seed is first seed + boards - 1: seed 1 and 10000 boards give 1 to 10000. With no
  // boards the first seed is printed twice.
  std::snprintf(line, sizeof line, "%s mode, levels %d to %d, %d boards (seeds %llu to %llu)\n", options.mode.c_str(),
                options.from, options.to, boards, static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(options.seed + std::uint64_t(boards > 0 ? boards - 1 : 0)));
  out += line;
  std::snprintf(line, sizeof line, "impassable: %d of %d boards (%.2f%%)\n", impassable, boards,
                boards ? 100.0 * impassable / boards : 0.0);
  out += line;
  for (const Failure& f : failures) {
    std::string patterns;
    for (const std::string& p : f.patterns) patterns += (patterns.empty() ? "" : " > ") + p;
    out += "  seed " + std::to_string(f.seed) + ", level " + std::to_string(f.level) + ": " + f.reason;
    if (!patterns.empty()) out += " [" + patterns + "]";
    out += "\n";
  }
  // Failures keeps only the first few while impassable counts them all: 12 impassable boards with
  // 5 listed print "and 7 more".
  if (impassable > int(failures.size()))
    out += "  ... and " + std::to_string(impassable - int(failures.size())) + " more\n";
  // With a count of 1 the board index is 0, so the level is exactly --from and the seed exactly
  // --seed, which lays the same board.
  if (!failures.empty()) {
    const Failure& f = failures.front();
    out += "  (lay one again: grel-patterns boards --mode " + options.mode + " --from " + std::to_string(f.level) +
           " --to " + std::to_string(f.level) + " --count 1 --seed " + std::to_string(f.seed) + ")\n";
  }
  out += "level  boards  hazards  enemies  length\n";
  for (const auto& [level, fig] : levels) {
    // Never zero for a report from Run, which counts a board as soon as it creates the level's
    // entry.
    const double n = fig.boards;
    std::snprintf(line, sizeof line, "%5d  %6d  %7.2f  %7.2f  %6.2f\n", level, fig.boards, double(fig.hazards) / n,
                  double(fig.enemies) / n, double(fig.length) / n);
    out += line;
  }
  return out;
}

int PatternBoards::Main(const std::vector<std::string>& args) {
  BoardsOptions options;
  std::string error;
  if (!Parse(args, options, error)) {
    std::cerr << "grel-patterns boards: " << error << "\n";
    return 2;
  }
  Report report = Run(options);
  if (!report.error.empty()) {
    std::cerr << "grel-patterns boards: " << report.error << "\n";
    return 2;
  }
  std::cout << report.Text(options);
  return report.impassable == 0 ? 0 : 1;
}

}  // namespace grel
