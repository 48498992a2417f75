#include "tools/patterns/AssembledBoard.h"

#include <cmath>

#include "patterns/BoardManager.h"
#include "tileworld/PatternSettings.h"
#include "tools/patterns/PatternWalk.h"

namespace grel {
namespace {

// A row coordinate that should be whole (cell centres sit half a row from the edges).
bool Whole(float v, int& out) {
  out = int(std::lround(v));
  return std::fabs(v - float(out)) < 0.01f;
}

}  // namespace

AssembledBoard::AssembledBoard(const BoardManager& board, const Layouts& layouts) {
  layout_.file = "assembled board";
  Assemble(board, layouts);
  if (!problem_.empty()) return;
  cells_ = std::make_unique<PatternCells>(layout_);
  FindStart(board);
}

void AssembledBoard::Assemble(const BoardManager& board, const Layouts& layouts) {
  const float tile = PatternSettings::tiledSize;
  if (tile <= 0) {
    problem_ = "no cell size: the settings are not loaded";
    return;
  }
  std::vector<const PatternLayout*> placed;
  for (const auto& copy : board.spawnedPatterns) {
    if (!copy) {
      problem_ = "a placed pattern is gone";
      return;
    }
    const std::string& name = copy->GetSceneObject().Name();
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
  int rows = 0;
  if (!Whole(-board.newPatternStartZ, rows) || rows <= 0) {
    problem_ = "the board's far edge is not on a row boundary";
    return;
  }
  const int width = placed.front()->width;
  layout_.width = width;
  layout_.length = rows;
  layout_.cells.assign(std::size_t(width * rows), PatternCell{});
  std::vector<int> owner(std::size_t(rows), -1);  // the placed pattern covering each row

  for (std::size_t p = 0; p < placed.size(); ++p) {
    const PatternLayout& pattern = *placed[p];
    if (pattern.width != width) {
      problem_ = "\"" + names_[p] + "\" is " + std::to_string(pattern.width) + " cells wide, the board " +
                 std::to_string(width);
      return;
    }
    // The copy's origin is its middle cell (rounded towards the near end); rows count in tiles
    // and grow towards -z, the board's far end.
    const float origin = board.spawnedPatterns[p]->LocalPosition().z / tile;
    for (int c = 0; c < pattern.length; ++c) {
      const float row = origin + float(c - pattern.length / 2);
      int along = 0;
      if (!Whole(float(rows) - 0.5f + row, along) || along < 0 || along >= rows) {
        problem_ = "\"" + names_[p] + "\" lies off the board's rows";
        return;
      }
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
}

void AssembledBoard::FindStart(const BoardManager& board) {
  const Transform* character = board.activeCharacter.Get();
  const Transform* container = board.patternParentContainer.Get();
  if (!character || !container) {
    problem_ = "no character on the board";
    return;
  }
  const float tile = PatternSettings::tiledSize;
  const Vec3 local = container->PointToLocal(character->Position());
  // Cell a across lies at ((a - width / 2) * tile), rows as in Assemble.
  const int across = int(std::lround(local.x / tile)) + layout_.width / 2;
  int along = 0;
  if (!Whole(float(layout_.length) - 0.5f + local.z / tile, along) || !layout_.Inside(across, along)) {
    problem_ = "the character stands off the board's cells";
    return;
  }
  startAcross_ = across;
  startAlong_ = along;
}

int AssembledBoard::Hazards() const {
  int n = 0;
  if (cells_)
    for (int i = 0; i < layout_.width * layout_.length; ++i) n += PatternCells::Hazard(cells_->At(i).kind);
  return n;
}

int AssembledBoard::Enemies() const {
  int n = 0;
  for (const PatternCell& c : layout_.cells) n += c.enemy != nullptr;
  return n;
}

bool AssembledBoard::HasGoal() const {
  if (!cells_) return false;
  for (int i = 0; i < layout_.width * layout_.length; ++i)
    if (cells_->At(i).kind == CellKind::Goal) return true;
  return false;
}

PatternWalk::Reach AssembledBoard::Walk() const {
  if (!problem_.empty() || !cells_) return {};
  if (!walked_) {
    WalkOptions options = WalkOptions::FromTemplates();
    // Long enough to wait out every rhythm at every row.
    options.horizon = 30.0f + 2.0f * float(layout_.length);
    options.clockStart = clockStart_;
    // No far end to leave by: the goal ends the board.
    reach_ = PatternWalk(*cells_, 0, options).FromCell(startAcross_, startAlong_);
    walked_ = true;
  }
  return reach_;
}

bool AssembledBoard::Passable() const {
  if (!problem_.empty() || !cells_) return false;
  // No far end to leave by: the goal ends the board.
  return Walk().goal;
}

}  // namespace grel
