/*
 * Puts the patterns of a laid board into one grid of cells and answers questions about it: what it
 * holds and whether a player can get through. The constructor runs Assemble, which fills the
 * layout and the owner of each row, then builds cells_ from that layout, and runs FindStart last
 * because it reads those cells. What goes wrong on the way is written to problem_, and from then
 * on the walk comes back empty. Rows are indexed from the far edge, which is row 0, and a cell is
 * stored at a * length + along.
 */
#include "tools/patterns/AssembledBoard.h"

#include <algorithm>
#include <cmath>

#include "patterns/BoardManager.h"
#include "tileworld/PatternSettings.h"
#include "tools/patterns/PatternWalk.h"

namespace grel {
namespace {

// A row coordinate that should be whole (cell centres sit half a row from the edges).
bool Whole(float v, int& out) {
  // The nearest whole number is written even when the answer is false, so the result must be
  // tested first: 19.995 gives 20 and true, 19.5 gives 20 and false.
  out = int(std::lround(v));
  return std::fabs(v - float(out)) < 0.01f;
}

}  // namespace

namespace {
LaidBoard FromBoardManager(const BoardManager& board) {
  LaidBoard laid;
  for (const auto& copy : board.spawnedPatterns) laid.patterns.push_back(copy.Get());
  laid.frame = board.patternParentContainer.Get();
  // The start of the next pattern moves towards -z as the board grows, so its negative is the
  // number of rows laid.
  laid.farEdge = -board.newPatternStartZ;
  laid.character = board.activeCharacter.Get();
  return laid;
}
}  // namespace

AssembledBoard::AssembledBoard(const BoardManager& board, const Layouts& layouts)
    : AssembledBoard(FromBoardManager(board), layouts) {}

AssembledBoard::AssembledBoard(const LaidBoard& board, const Layouts& layouts) {
  layout_.file = "assembled board";
  Assemble(board, layouts);
  // Leaving here keeps cells_ null, and the counting methods then answer 0 instead of reading a
  // half-filled grid.
  if (!problem_.empty()) return;
  std::vector<int> copyOf(layout_.cells.size());
  for (int a = 0; a < layout_.width; ++a)
    for (int along = 0; along < layout_.length; ++along)
      copyOf[std::size_t(a * layout_.length + along)] = owner_[std::size_t(along)];
  cells_ = std::make_unique<PatternCells>(layout_, std::move(copyOf));
  firstRow_ = 0;
  lastRow_ = layout_.length - 1;
  if (board.countTo > board.countFrom) {
    // Rows counted from the frame's origin at `nearEdge`; along indices from the far edge.
    const int near = int(std::lround(board.nearEdge));
    // With near 20, a length of 30 and counted rows 25 to 50, firstRow_ is 29 - (49 - 20) = 0 and
    // lastRow_ is 29 - (25 - 20) = 24, so 25 rows count. The clamps cut off counted rows that lie
    // outside the grid.
    firstRow_ = std::max(0, layout_.length - 1 - (int(std::lround(board.countTo)) - 1 - near));
    lastRow_ = std::min(layout_.length - 1, layout_.length - 1 - (int(std::lround(board.countFrom)) - near));
  }
  FindStart(board);
}

void AssembledBoard::Assemble(const LaidBoard& board, const Layouts& layouts) {
  const float tile = PatternSettings::tiledSize;
  // Positions are divided by the cell size below and in FindStart, so zero must stop here.
  if (tile <= 0) {
    problem_ = "no cell size: the settings are not loaded";
    return;
  }
  std::vector<const PatternLayout*> placed;
  for (const Transform* copy : board.patterns) {
    if (!copy) {
      problem_ = "a placed pattern is gone";
      return;
    }
    const std::string& name = copy->GetSceneObject().Name();
    // The name is kept before the lookup, so a report of a missing file can still list the pattern
    // that lacked it.
    names_.push_back(name);
    auto it = layouts.find(name);
    if (it == layouts.end() || !it->second) {
      problem_ = "no pattern file for the placed pattern \"" + name + "\"";
      return;
    }
    placed.push_back(it->second);
  }
  if (placed.empty()) {
    problem_ = "no pattern was laid";
    return;
  }
  nearEntrances_ = board.nearEntrances;
  farExits_ = board.farExits;
  int rows = 0, near = 0;
  if (!Whole(board.nearEdge, near) || !Whole(board.farEdge - board.nearEdge, rows) || rows <= 0) {
    problem_ = "the board's far edge is not on a row boundary";
    return;
  }
  // The first pattern sets the width for the whole board; a later one of another width is refused,
  // since the cell index relies on one width.
  const int width = placed.front()->width;
  layout_.width = width;
  layout_.length = rows;
  layout_.cells.assign(std::size_t(width * rows), PatternCell{});
  std::vector<int> owner(std::size_t(rows), -1);  // the placed pattern covering each row
  // A turned board is read in the copies' own frame: its far end towards their -z.
  const float sign = board.turned ? -1.0f : 1.0f;

  for (std::size_t p = 0; p < placed.size(); ++p) {
    const PatternLayout& pattern = *placed[p];
    if (pattern.width != width) {
      problem_ = "\"" + names_[p] + "\" is " + std::to_string(pattern.width) + " cells wide, the board " +
                 std::to_string(width);
      return;
    }
    // The copy's origin is its middle cell (rounded towards the near end); rows count in tiles
    // and grow towards -z, the board's far end.
    const float origin = sign * board.patterns[p]->LocalPosition().z / tile;
    // With 24 rows, near 0 and a pattern of 8 rows at z = -3.5 tiles, c = 0 gives 23.5 - 3.5 - 4 =
    // 16 and c = 7 gives 23, so the copy covers the eight rows at the near end.
    for (int c = 0; c < pattern.length; ++c) {
      const float row = origin + float(c - pattern.length / 2);
      int along = 0;
      if (!Whole(float(rows + near) - 0.5f + row, along) || along < 0 || along >= rows) {
        problem_ = "\"" + names_[p] + "\" lies off the board's rows";
        return;
      }
      // Each row may have one owner only; without this test a later copy would silently replace
      // the cells of an earlier one.
      if (owner[std::size_t(along)] >= 0) {
        problem_ = "\"" + names_[std::size_t(owner[std::size_t(along)])] + "\" and \"" + names_[p] +
                   "\" overlap";
        return;
      }
      owner[std::size_t(along)] = int(p);
      for (int a = 0; a < width; ++a)
        layout_.cells[std::size_t(a * rows + along)] = pattern.At(a, c);
    }
  }
  for (int along = 0; along < rows; ++along)
    if (owner[std::size_t(along)] < 0) {
      problem_ = "a gap between the patterns, " + std::to_string(rows - along) + " rows from the far end";
      return;
    }
  // Stored only once every row is covered, so PatternAt answers "" for a board that failed before
  // this.
  owner_ = owner;
  if (!board.laidAt.empty()) {
    clockStart_.assign(std::size_t(width * rows), 0.0f);
    for (int a = 0; a < width; ++a)
      for (int along = 0; along < rows; ++along) {
        // The start moments go by pattern, in the order laid; a pattern past the end of laidAt
        // starts at 0.
        const std::size_t p = std::size_t(owner[std::size_t(along)]);
        clockStart_[std::size_t(a * rows + along)] = p < board.laidAt.size() ? board.laidAt[p] : 0.0f;
      }
  }
}

void AssembledBoard::FindStart(const LaidBoard& board) {
  if (board.nearEntrances) return;  // a stretch: it starts at its near end
  if (!board.character) {
    // The start cell nearest the near end.
    for (int along = layout_.length - 1; along >= 0; --along)
      for (int a = 0; a < layout_.width; ++a)
        if (cells_->At(a, along).kind == CellKind::Start) {
          // The scan runs from the highest row index down, so with several start cells the nearest
          // one wins, and the lowest column within its row.
          startAcross_ = a;
          startAlong_ = along;
          return;
        }
    problem_ = "no start cell on the board";
    return;
  }
  const Transform* character = board.character;
  const Transform* container = board.frame;
  if (!container) {
    problem_ = "no character on the board";
    return;
  }
  const float tile = PatternSettings::tiledSize;
  const float sign = board.turned ? -1.0f : 1.0f;
  // Negating the vector turns it by 180 degrees for a turned board, which brings x and z into the
  // same frame as the rows read in Assemble.
  const Vec3 local = container->PointToLocal(character->Position()) * sign;
  // Cell a across lies at ((a - width / 2) * tile), rows as in Assemble.
  const int across = int(std::lround(local.x / tile)) + layout_.width / 2;
  int along = 0;
  // The row must be whole to within the tolerance of Whole, while the column was simply rounded.
  // With 24 rows and a local z of -3.5 tiles the row is 20.
  if (!Whole(float(layout_.length) - 0.5f + local.z / tile, along) || !layout_.Inside(across, along)) {
    problem_ = "the character stands off the board's cells";
    return;
  }
  startAcross_ = across;
  startAlong_ = along;
}

std::string AssembledBoard::PatternAt(int along) const {
  if (along < 0 || along >= int(owner_.size()) || owner_[std::size_t(along)] < 0) return "";
  return names_[std::size_t(owner_[std::size_t(along)])];
}

template <class F>
int AssembledBoard::Count(F count) const {
  int n = 0;
  if (!cells_) return 0;
  for (int a = 0; a < layout_.width; ++a)
    for (int along = firstRow_; along <= lastRow_; ++along) n += count(a, along);
  return n;
}

int AssembledBoard::Length() const { return cells_ ? lastRow_ - firstRow_ + 1 : layout_.length; }

int AssembledBoard::Hazards() const {
  return Count([&](int a, int along) { return int(PatternCells::Hazard(cells_->At(a, along).kind)); });
}

int AssembledBoard::Raised() const {
  return Count([&](int a, int along) { return cells_->At(a, along).raises; });
}

int AssembledBoard::SafeCells() const {
  return Count([&](int a, int along) { return int(PatternCells::Safe(cells_->At(a, along).kind)); });
}

int AssembledBoard::Enemies() const {
  return Count([&](int a, int along) { return int(layout_.At(a, along).enemy != nullptr); });
}

bool AssembledBoard::HasGoal() const {
  if (!cells_) return false;
  // Looks through the whole grid, not just the counted rows, because a goal matters to the walk
  // wherever it lies.
  for (int i = 0; i < layout_.width * layout_.length; ++i)
    if (cells_->At(i).kind == CellKind::Goal) return true;
  return false;
}

PatternWalk::Reach AssembledBoard::Walk() const {
  if (!problem_.empty() || !cells_) return {};
  // The result is kept in mutable members, so Passable and the reports can ask again without a
  // second search.
  if (!walked_) {
    WalkOptions options = WalkOptions::FromTemplates();
    // Long enough to wait out a rhythm now and then along the way.
    options.horizon = 30.0f + float(layout_.length);
    options.clockStart = clockStart_;
    options.firstWayOut = true;
    walked_ = true;
    // No entrance bits means the walk begins at the cell FindStart found; otherwise startAcross_
    // and startAlong_ are still -1 and must not be used.
    if (!nearEntrances_) {
      // A board's goal ends it; the first band of a run ends at its far end.
      reach_ = PatternWalk(*cells_, farExits_, options).FromCell(startAcross_, startAlong_);
      return reach_;
    }
    const PatternWalk walk(*cells_, farExits_, options);
    bool first = true;
    for (int a = 0; a < layout_.width; ++a) {
      // Bit a stands for column a: a value of 6 opens columns 1 and 2. An entrance whose near-end
      // cell cannot be stood on is passed over.
      if (!(nearEntrances_ >> a & 1) || !PatternCells::Standable(cells_->At(a, layout_.length - 1).kind)) continue;
      PatternWalk::Reach r = walk.FromNearEnd(a);
      // The first result stays unless a later entrance fails. One failure decides the answer, so
      // the loop ends there, and farEnd is true only if every entrance tried got through.
      if (first || (reach_.farEnd && !r.farEnd)) reach_ = r;
      first = false;
      if (!r.farEnd) break;
    }
  }
  return reach_;
}

bool AssembledBoard::Passable() const {
  if (!problem_.empty() || !cells_) return false;
  const PatternWalk::Reach r = Walk();
  // A stretch with exits is passed by reaching one of them, a whole board by reaching its goal.
  return farExits_ ? r.farEnd : r.goal;
}

}  // namespace grel
