#pragma once
// A board as BoardManager laid it, read back as one grid: every placed pattern's cells (from its
// pattern file) at the rows where its copy lies, so that the checker's cell rules and walk
// (PatternCells, PatternWalk) run across the joins as a player meets them. The grid is read from
// the copies' real positions: a gap between two patterns shows as a missing row, an overlap as
// a problem. The level mode's board is read from its BoardManager; any other from the copies a
// mode laid (LaidBoard), with the moments their tiles started, so that the walk keeps each
// pattern's own clock.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "patterns/PatternLayout.h"
#include "tools/patterns/PatternCells.h"
#include "tools/patterns/PatternWalk.h"

namespace grel {

class BoardManager;
class Transform;

// The placed copies of a board, however a mode laid them.
struct LaidBoard {
  std::vector<const Transform*> patterns;  // in the order laid, the nearest first
  std::vector<float> laidAt;               // seconds at which each one's tiles started; empty: all at 0
  const Transform* frame = nullptr;        // what the copies were laid in
  float farEdge = 0;                       // rows from the frame's origin to the board's far edge
  float nearEdge = 0;                      // rows from the frame's origin to its near edge (a stretch of a run)
  bool turned = false;                     // laid along +z, each copy turned 180 degrees (the floor mode)
  const Transform* character = nullptr;    // where the player stands; none: the board's start cell
  // A stretch without a start or a goal: the player comes in at these near-end cells (the pattern
  // before's far-end entrances) and must leave by any of these far-end ones.
  int nearEntrances = 0;
  int farExits = 0;
  // The rows the figures count (hazards, enemies, safe cells, length), from the frame's origin;
  // countTo <= countFrom: every row.
  float countFrom = 0, countTo = 0;
};

class AssembledBoard {
 public:
  // Pattern files as read, by the name their templates (and so the placed copies) carry.
  using Layouts = std::map<std::string, const PatternLayout*>;

  AssembledBoard(const BoardManager& board, const Layouts& layouts);
  AssembledBoard(const LaidBoard& board, const Layouts& layouts);

  // Empty when the grid was put together; otherwise what stood in the way (Passable is false).
  const std::string& Problem() const { return problem_; }
  const PatternLayout& Layout() const { return layout_; }
  // The placed patterns' names, start first.
  const std::vector<std::string>& Patterns() const { return names_; }
  // The name of the placed pattern covering a row (counted from the far end), or "".
  std::string PatternAt(int along) const;
  // The figures, over the counted rows (LaidBoard::countFrom, countTo).
  int Length() const;
  int Hazards() const;
  int Enemies() const;
  int SafeCells() const;
  int Raised() const;  // enemies the board's lifts keep up at once  // ground with nothing to fear from the cell itself
  int Width() const { return layout_.width; }
  bool HasGoal() const;
  // From the character's cell (the start mark) to a goal, by the checker's rules; on a stretch,
  // from every way in to a way out.
  bool Passable() const;
  // The walk from the character's cell, done once (on a stretch: the way in that got least far).
  PatternWalk::Reach Walk() const;

 private:
  void Assemble(const LaidBoard& board, const Layouts& layouts);
  void FindStart(const LaidBoard& board);
  template <class F>
  int Count(F count) const;

  PatternLayout layout_;
  std::unique_ptr<PatternCells> cells_;
  std::vector<std::string> names_;
  int startAcross_ = -1, startAlong_ = -1;
  int nearEntrances_ = 0, farExits_ = 0;
  int firstRow_ = 0, lastRow_ = -1;  // the counted rows, as indices from the far edge
  std::string problem_;
  std::vector<int> owner_;         // per row, the placed pattern covering it
  std::vector<float> clockStart_;  // per cell; empty: every tile started with the board
  mutable bool walked_ = false;
  mutable PatternWalk::Reach reach_;
};

}  // namespace grel
