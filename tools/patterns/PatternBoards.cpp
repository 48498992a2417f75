/*
 * Lays many boards with the game's own modes, without a window, and counts those a player cannot
 * get through. Run picks a step and a seed for each board, has BoardBench build it in the mode's
 * scene, reads it back as an AssembledBoard and adds its figures to the report. The three modes
 * differ only in how the board is built and described; the counting after that is shared. The
 * order matters: the log is cleared before a build, the pattern files are read once a
 * PatternLoader exists, and the random generator is seeded after that. Text and Main turn the
 * report into output and an exit code.
 */
#include "tools/patterns/PatternBoards.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>

#include "modes/Game1.h"
#include "modes/Game3.h"
#include "patterns/BoardManager.h"
#include "patterns/BoardRules.h"
#include "patterns/Pattern.h"
#include "patterns/PatternLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/PhysicsSystem.h"
#include "tileworld/PatternSettings.h"
#include "tools/patterns/AssembledBoard.h"
#include "tools/patterns/DifficultyCurve.h"
#include "tools/patterns/PatternFolder.h"

namespace grel {
namespace {

// The scene numbers do not follow the order of the modes: the level mode lives in Game2, the
// endless one in Game1 and the floor mode in Game3.
constexpr const char* kLevelScene = "Game2";
constexpr const char* kEndlessScene = "Game1";
constexpr const char* kFloorScene = "Game3";

// The whole text must be a number: "12x", " 12", "+12" and an empty text all fail, as does a value
// too large for N. A minus sign is accepted for signed types only, and Parse checks the range
// afterwards.
template <class N>
bool ReadNumber(const std::string& text, N& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The headless game: a mode's scene, loaded again whenever a board must start afresh.
class BoardBench {
 public:
  BoardBench() {
    physics_.Attach(world_);
    world_.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
    world_.SetBuildScenes(SceneFile::LoadBuildList());
  }

  bool Load(const char* scene, std::string& error) {
    if (world_.LoadSceneNow(scene)) return true;
    error = std::string("the scene \"") + scene + "\" cannot be loaded (see the log)";
    return false;
  }

  // The level scene's BoardManager with the pattern library loaded, or null with `error`.
  BoardManager* FreshBoard(std::string& error) {
    // The scene is loaded again on every call, so nothing of the board before is left in the new
    // one.
    if (!Load(kLevelScene, error)) return nullptr;
    world_.Frame(0);
    SceneObject* holder = world_.FindByName("BoardManager");
    BoardManager* board = holder ? holder->GetComponent<BoardManager>() : nullptr;
    // PatternLoader is reached through its static instance, so it can be tested only after the
    // scene has been loaded.
    if (!board || !PatternLoader::instance) {
      error = std::string("the scene \"") + kLevelScene + "\" has no BoardManager or no PatternLoader";
      return nullptr;
    }
    PatternLoader::instance->LoadPatterns();
    return board;
  }

  // A fresh endless run laid by its own Game1 to `rows` rows at least, or null with `error`. The
  // mode lays patterns while the board ends less than its look-ahead beyond the character: the
  // character is put at the board's far edge until the run is long enough.
  Game1* EndlessRun(int rows, float& lookAhead, std::string& error) {
    if (!Load(kEndlessScene, error)) return nullptr;
    Game1* mode = world_.FindComponent<Game1>();
    if (!mode) {
      error = std::string("the scene \"") + kEndlessScene + "\" has no Game1";
      return nullptr;
    }
    const float tile = PatternSettings::tiledSize;
    Settle(*mode);
    if (!mode->ActiveCharacter() || !PatternLoader::instance) {
      error = std::string("the scene \"") + kEndlessScene + "\" laid no start pattern (see the log)";
      return nullptr;
    }
    // Handed back in rows, the unit EndlessStretch reckons in.
    lookAhead = mode->DistanceAhead() / tile;
    Transform& character = *mode->ActiveCharacter();
    const Vec3 start = character.Position();
    // NewPatternStartZ is negative and counts rows: at -32 a run of 40 rows goes on growing, at
    // -40 it is done.
    while (-mode->NewPatternStartZ() < float(rows)) {
      const int before = mode->NumberOfPatternsAdded();
      // The far edge is in rows and the position in world units, hence the factor.
      character.SetPosition({start.x, start.y, mode->NewPatternStartZ() * tile});
      mode->LoadGame();
      Settle(*mode);
      // A round that adds no pattern would repeat for ever, so it ends the run with an error.
      if (mode->NumberOfPatternsAdded() == before) {
        error = "the endless run stopped growing at " + std::to_string(int(-mode->NewPatternStartZ())) + " rows";
        return nullptr;
      }
    }
    // The character was moved only to make the mode lay more, so it goes back to where it stood.
    character.SetPosition(start);
    return mode;
  }

  // The floor mode's Game3, building floor `floor` as when the floor before is reached; the old
  // floor has slid out and gone.
  Game3* Floor(int floor, std::string& error) {
    // The scene is loaded for the first floor only, and later calls go on with the same Game3.
    // Loading another scene on this bench would leave floorMode_ pointing at the old one.
    if (!floorMode_) {
      if (!Load(kFloorScene, error)) return nullptr;
      world_.Frame(0);
      floorMode_ = world_.FindComponent<Game3>();
      if (!floorMode_ || !PatternLoader::instance) {
        error = std::string("the scene \"") + kFloorScene + "\" has no Game3 or no PatternLoader";
        return nullptr;
      }
      PatternLoader::instance->LoadPatterns();
    }
    floorMode_->floor = floor;
    floorMode_->NextLevel();
    // At most 8 frames of 0.25, so 2 seconds of game time, for the move between floors; the test
    // after the loop tells a finished move from one that ran out of frames.
    for (int i = 0; i < 8 && floorMode_->InterFloorTransition(); ++i) world_.Frame(0.25);
    if (floorMode_->InterFloorTransition()) {
      error = "the floor mode never finished its move to floor " + std::to_string(floor);
      return nullptr;
    }
    return floorMode_;
  }
  // Lets the board's tiles and character start, as they do in the frame after the build.
  void Settle() { world_.Frame(0); }

 private:
  // Frames until the endless mode has laid what it wants to. What is laid is switched off: its
  // tiles would only tick in every later frame, and the board is read from where the copies lie.
  void Settle(const Game1& mode) {
    // No count equals -1, so at least one frame runs. The loop ends after a frame that added no
    // pattern, and the cap of 4096 stops a mode that never ceases to lay.
    int last = -1;
    for (int i = 0; i < 4096 && mode.NumberOfPatternsAdded() != last; ++i) {
      last = mode.NumberOfPatternsAdded();
      world_.Frame(0);
      for (const auto& copy : mode.OnScreenPatterns())
        if (copy && copy->GetSceneObject().ActiveFlag()) copy->GetSceneObject().SetActive(false);
    }
  }

  // Members are destroyed in reverse order of declaration, so this must stay above world_.
  PhysicsSystem physics_;  // outlives the world
  World world_;
  Game3* floorMode_ = nullptr;
};

// The pattern files of the library's folder, by the name their templates carry.
bool ReadLayouts(const std::string& folder, std::vector<PatternFileEntry>& entries, AssembledBoard::Layouts& layouts,
                 std::string& error) {
  entries = PatternFolder::Read(ResourceText::Root() / folder);
  for (const PatternFileEntry& e : entries) {
    // A file that could not be read is passed over here. It matters only if a board uses that
    // pattern, and then Assemble names it as missing.
    if (!e.read || !e.layout.root) continue;
    // The map points into entries, so the vector must live as long as layouts and must not grow
    // after this.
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
  // Run clears the captured log before each board, so the first error found belongs to the board
  // at hand.
  for (const LogEntry& e : Log::Captured())
    if (e.level == LogLevel::Error) return e.text;
  return {};
}

}  // namespace

bool PatternBoards::Parse(const std::vector<std::string>& args, BoardsOptions& options, std::string& error) {
  // Options come in pairs of key and value, so the index moves by two. If a key is given twice,
  // the later value holds.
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
  // Checked after all pairs are read, so --mode may stand anywhere among the options. The helpers
  // below treat an unknown name as level, so it has to be refused here.
  if (options.mode != "level" && options.mode != "endless" && options.mode != "floor") {
    error = "no mode \"" + options.mode + "\" (--mode level, endless or floor)";
    return false;
  }
  if (options.from < 1 || options.to < options.from) {
    error = std::string(StepNames(options.mode)) + " run from 1 up: --from " + std::to_string(options.from) +
            " --to " + std::to_string(options.to);
    return false;
  }
  if (options.count < 1) {
    error = "--count must be at least 1";
    return false;
  }
  return true;
}

const char* PatternBoards::StepName(const std::string& mode) {
  if (mode == "endless") return "band";
  if (mode == "floor") return "floor";
  return "level";
}

const char* PatternBoards::StepNames(const std::string& mode) {
  if (mode == "endless") return "bands";
  if (mode == "floor") return "floors";
  return "levels";
}

namespace {

// What the walk found, for a board with no way.
std::string WalkReason(const AssembledBoard& grid, const std::string& first) {
  const PatternWalk::Reach r = grid.Walk();
  // A negative row means that the walk has no farthest cell to tell of, so only the general reason
  // is given.
  if (r.farthestAlong < 0) return first;
  char text[240];
  std::snprintf(text, sizeof text,
                "%s: without a hit a player gets no farther than cell %d across, %d rows from the far end (in %s), at "
                "%.2f s",
                first.c_str(), r.farthestAcross, r.farthestAlong, grid.PatternAt(r.farthestAlong).c_str(),
                double(r.farthestTime));
  return text;
}

// The placed copies of an endless run that cover band `band` (rows from (band - 1) x kBandRows
// on), with the moments the mode laid them for a player keeping pace with the camera: at once
// while within the look-ahead, then as the camera brings the board's end that near.
LaidBoard EndlessStretch(const Game1& mode, int band, float lookAhead, float rowsPerSecond) {
  LaidBoard laid;
  laid.frame = mode.patternParentContainer.Get();
  const float from = float((band - 1) * PatternBoards::kBandRows), to = float(band * PatternBoards::kBandRows);
  laid.countFrom = from;
  laid.countTo = to;
  float near = 0;  // rows from the start to this copy's near edge
  const auto& copies = mode.OnScreenPatterns();
  const auto& exits = mode.OnScreenPatternEntrances();
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const Transform* copy = copies[i].Get();
    const Pattern* info = copy ? copy->GetSceneObject().GetComponent<Pattern>() : nullptr;
    // A copy that is gone counts as 0 rows. If it falls inside the band it is still added as null,
    // and Assemble then reports it.
    const float length = info ? float(info->gridZ) : 0.0f;
    const float far = near + length;
    // Takes each copy that touches the band, even in part. For a band from 20 to 40 and copies of
    // 12 rows, those at 12, 24 and 36 are taken: the stretch runs from 12 to 48, while the figures
    // still count rows 20 to 40 only.
    if (far > from && near < to) {
      if (laid.patterns.empty()) {
        laid.nearEdge = near;
        // The exits of the copy before are the ways into this one. The first copy has none before
        // it, and 0 makes the walk begin at the start mark. The two lists must run in step.
        laid.nearEntrances = i == 0 ? 0 : exits[i - 1];
      }
      laid.patterns.push_back(copy);
      // With a look-ahead of 30 rows and 2 rows per second, a copy at row 36 is laid after 3
      // seconds, and one at row 12 at once.
      laid.laidAt.push_back(std::max(0.0f, (near - lookAhead) / rowsPerSecond));
      laid.farEdge = far;
      // Overwritten with each copy, so the exits of the last one remain.
      laid.farExits = exits[i];
    }
    near = far;
  }
  // The walk's clock starts when the stretch's first pattern is laid.
  if (!laid.laidAt.empty()) {
    const float first = laid.laidAt.front();
    for (float& t : laid.laidAt) t -= first;
  }
  return laid;
}

}  // namespace

PatternBoards::Report PatternBoards::Run(const BoardsOptions& options) {
  Report report;
  auto bench = std::make_unique<BoardBench>();
  std::vector<PatternFileEntry> entries;
  AssembledBoard::Layouts layouts;
  const int steps = options.to - options.from + 1;
  for (int i = 0; i < options.count; ++i) {
    // The steps take turns: from 3 to 5 with a count of 7 gives 3, 4, 5, 3, 4, 5, 3. Each step
    // thus gets as many boards as the others, give or take one.
    const int step = options.from + i % steps;
    // Each board has a seed of its own, so the report can name a single board by its step and
    // seed.
    const std::uint64_t seed = options.seed + std::uint64_t(i);
    std::unique_ptr<AssembledBoard> grid;
    BoardManager* board = nullptr;
    // Must come before the build, or BuildError would blame this board for an error of an earlier
    // one.
    Log::ClearCapture();
    if (options.mode == "level") {
      board = bench->FreshBoard(report.error);
      if (!board) return report;
    }
    // Done for the first board only. The folder's name comes from the PatternLoader, which exists
    // once a scene is up: FreshBoard has seen to that in the level mode, and the other two build a
    // throwaway floor or run here.
    if (layouts.empty()) {
      if (!PatternLoader::instance) {
        if (options.mode == "floor" && !bench->Floor(1, report.error)) return report;
        if (options.mode == "endless") {
          float ahead = 0;
          if (!bench->EndlessRun(1, ahead, report.error)) return report;
        }
      }
      if (!PatternLoader::instance) {
        report.error = "no PatternLoader in the mode's scene";
        return report;
      }
      if (!ReadLayouts(PatternLoader::instance->patternLocation, entries, layouts, report.error)) return report;
    }
    // Seeded after the preparation above, so the random numbers it used do not shift those of the
    // first board.
    Random::Seed(seed);
    if (options.mode == "level") {
      if (board->IsBossLevel(step)) report.bosses.insert(step);
      board->SetupScene(step);
      // The tiles must have started before the grid is read from the board.
      bench->Settle();
      grid = std::make_unique<AssembledBoard>(*board, layouts);
    } else if (options.mode == "floor") {
      Game3* mode = bench->Floor(step, report.error);
      if (!mode) return report;
      if (BoardRules::IsBossLevel(step, mode->floorIntervalTillBoss)) report.bosses.insert(step);
      LaidBoard laid;
      laid.frame = mode->CurrentContainer();
      laid.turned = true;
      // This mode lays its patterns towards +z, so the value is positive already and needs no
      // change of sign, unlike in the level mode.
      laid.farEdge = mode->NewPatternStartZ();
      for (const auto& copy : mode->SpawnedPatterns())
        if (copy && copy->Parent() == laid.frame) laid.patterns.push_back(copy.Get());
      grid = std::make_unique<AssembledBoard>(laid, layouts);
    } else {
      float ahead = 0;
      // The run must reach the end of the band, so band 3 needs three times kBandRows rows.
      Game1* mode = bench->EndlessRun(step * kBandRows, ahead, report.error);
      if (!mode) return report;
      const float rowsPerSecond = mode->cameraTargetSpeed / PatternSettings::tiledSize;
      // A camera that does not move would make EndlessStretch divide by zero, so one row per
      // second stands in.
      grid = std::make_unique<AssembledBoard>(EndlessStretch(*mode, step, ahead, rowsPerSecond > 0 ? rowsPerSecond : 1),
                                              layouts);
    }

    // Counted only after the build went through; a set-up error has already returned with the
    // report as it was.
    ++report.boards;
    Figures& figures = report.levels[step];
    ++figures.boards;
    figures.hazards += grid->Hazards();
    figures.enemies += grid->Enemies() + grid->Raised();  // a lift's enemies are enemies too
    figures.length += grid->Length();
    figures.safe += grid->SafeCells();
    const bool passable = grid->Passable();
    // The values are matched to the fields of BoardDifficulty by position, so the order here must
    // follow the struct. Passable has just done the walk, so the window comes from the kept
    // result.
    BoardDifficulty difficulty{grid->Hazards(), grid->Enemies() + grid->Raised(), grid->SafeCells(), grid->Length(), grid->Width(),
                               grid->Walk().narrowestWindow};
    figures.score += difficulty.Score();
    // Sum and sum of squares are all that DifficultyCurve needs for mean and spread, so single
    // scores are not stored.
    figures.scoreSquares += difficulty.Score() * difficulty.Score();
    if (!passable) {
      ++report.impassable;
      // Only the first failures are kept in detail, while impassable goes on counting them all.
      if (int(report.failures.size()) < kFailuresShown) {
        Failure f{seed, step, grid->Problem(), grid->Patterns()};
        // The reason goes from cause to effect: a grid that could not be put together, then an
        // error logged by the build, and the walk's findings only if both are empty.
        if (f.reason.empty()) f.reason = BuildError();
        // Handled before the goal is looked at, because a band is passed at its far end and "no
        // goal" would mislead.
        if (f.reason.empty() && options.mode == "endless")
          f.reason = WalkReason(*grid, step == 1 ? "no way from the start mark to the band's far end"
                                                 : "no way from the band's near end to its far end");
        if (f.reason.empty())
          f.reason = grid->HasGoal() ? WalkReason(*grid, "no way from the start mark to the goal") : "no goal";
        report.failures.push_back(std::move(f));
      }
    }
    // Set in the level mode only; the other modes leave it null and have nothing to clear here.
    if (board) {
      board->ClearBoard();
      bench->Settle();
    }
  }
  return report;
}

std::string PatternBoards::Report::Text(const BoardsOptions& options) const {
  std::string out;
  char line[160];
  // The last seed is the first plus boards - 1, so 10 boards from seed 5 end at 14; with no boards
  // both are the same.
  std::snprintf(line, sizeof line, "%s mode, %s %d to %d, %d boards (seeds %llu to %llu)\n", options.mode.c_str(),
                StepNames(options.mode), options.from, options.to, boards, static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(options.seed + std::uint64_t(boards > 0 ? boards - 1 : 0)));
  out += line;
  std::snprintf(line, sizeof line, "impassable: %d of %d boards (%.2f%%)\n", impassable, boards,
                boards ? 100.0 * impassable / boards : 0.0);
  out += line;
  for (const Failure& f : failures) {
    std::string patterns;
    // The names are joined in the order the patterns were laid, the nearest first.
    for (const std::string& p : f.patterns) patterns += (patterns.empty() ? "" : " > ") + p;
    out += "  seed " + std::to_string(f.seed) + ", " + StepName(options.mode) + " " + std::to_string(f.level) + ": " +
           f.reason;
    if (!patterns.empty()) out += " [" + patterns + "]";
    out += "\n";
  }
  // The difference is what Run counted but did not keep.
  if (impassable > int(failures.size()))
    out += "  ... and " + std::to_string(impassable - int(failures.size())) + " more\n";
  if (!failures.empty()) {
    const Failure& f = failures.front();
    // A single step and a count of 1 make the board the first of its run, so the seed printed is
    // the one it gets.
    out += "  (lay one again: grel-patterns boards --mode " + options.mode + " --from " + std::to_string(f.level) +
           " --to " + std::to_string(f.level) + " --count 1 --seed " + std::to_string(f.seed) + ")\n";
  }
  std::snprintf(line, sizeof line, "%5s  boards  hazards  enemies  length\n", StepName(options.mode));
  out += line;
  for (const auto& [level, fig] : levels) {
    // The table shows means per board. Run adds a board whenever it makes an entry, so this is not
    // zero.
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
  // 1 means that boards were laid and some cannot be passed, while 2 above means that the run
  // itself could not be done, so a script can tell the two apart.
  return report.impassable == 0 ? 0 : 1;
}

}  // namespace grel
