#pragma once
// A board as BoardManager laid it, read back as one grid: every placed pattern's cells (from its
// pattern file) at the rows where its copy lies, so that the checker's cell rules and walk
// (PatternCells, PatternWalk) run across the joins as a player meets them. The grid is read from
// the copies' real positions: a gap between two patterns shows as a missing row, an overlap as
// a problem.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "patterns/PatternLayout.h"
#include "tools/patterns/PatternCells.h"
#include "tools/patterns/PatternWalk.h"

namespace grel {

class BoardManager;

class AssembledBoard {
 public:
  // Pattern files as read, by the name their templates (and so the placed copies) carry.
  using Layouts = std::map<std::string, const PatternLayout*>;

  AssembledBoard(const BoardManager& board, const Layouts& layouts);

  // Empty when the grid was put together; otherwise what stood in the way (Passable is false).
  const std::string& Problem() const { return problem_; }
  const PatternLayout& Layout() const { return layout_; }
  // The placed patterns' names, start first.
  const std::vector<std::string>& Patterns() const { return names_; }
  int Length() const { return layout_.length; }
  int Hazards() const;
  int Enemies() const;
  bool HasGoal() const;
  // From the character's cell (the start mark) to a goal, by the checker's rules.
  bool Passable() const;
  // The walk from the character's cell, done once.
  PatternWalk::Reach Walk() const;

 private:
  void Assemble(const BoardManager& board, const Layouts& layouts);
  void FindStart(const BoardManager& board);

  PatternLayout layout_;
  std::unique_ptr<PatternCells> cells_;
  std::vector<std::string> names_;
  int startAcross_ = -1, startAlong_ = -1;
  std::string problem_;
  std::vector<float> clockStart_;  // per cell; empty: every tile started with the board
  mutable bool walked_ = false;
  mutable PatternWalk::Reach reach_;
};

}  // namespace grel
