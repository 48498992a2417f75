#pragma once
// Proves pattern files sound before the game draws them: each one read without error, its masks
// equal to its open end cells, the marks its kind needs (and none it must not have), its
// enemyCount true, and a way through for a player from every way in.
//
// Rules, by kind (a near-end entrance is a bit of bottomEntrances, a far-end one of topEntrances):
//   every kind     the masks are the standable cells at each end; enemyCount is the enemies placed
//   Start          "Start_Symbol" and an object tagged "Start"; from the start mark a player
//                  reaches every far-end entrance
//   Introductory   "Start_Symbol" and a goal; from the start mark a player reaches the goal
//   End            a goal; its near end open all across (it follows any pattern); every near-end
//                  entrance reaches the goal
//   Connector      its near end open all across (it follows any pattern); every near-end entrance
//                  reaches every far-end entrance
//   Easy, Medium, Hard, Enemy
//                  at least one near-end entrance; every one reaches every far-end entrance
// (every far-end entrance, not just one: the next pattern may fit at a single one of them)
//   Start, Connector, Easy, Medium, Hard, Enemy
//                  at least one far-end entrance
//   all but Start and Introductory: no "Start_Symbol" (the modes put the player there);
//   all but End and Introductory: no goal (it would end the board early)
// and what the cells themselves tell: a button wired to nothing or to what is not a tile of the
// pattern, a door no button opens, a platform whose rail runs over a tile or out of the pattern,
// a timed hazard or stand without a positive phaseTime, an enemy lift with nothing to raise.
//
// A way through is a walk of PatternWalk that knows time: the player's hop takes its moveTime,
// every rhythm runs on the pattern's clock, and the way must be taken without a single hit (pots
// smashed, doors opened by a button reached first, sliding and turn-back cells followed to where
// they send the player, platforms boarded where they stand). Where there is none, the problem
// names the farthest cell a player gets to unhurt and the moment. Standable cells (masks, safe cells) are
// ground of any kind, doors included; holes, rails, stands and lifts are not.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "patterns/Pattern.h"
#include "patterns/PatternLayout.h"

namespace grel {

class PatternChecker {
 public:
  // The problems of one pattern as read, each with its file and the cell (or line) concerned.
  static std::vector<PatternError> Check(const PatternLayout& layout);

  struct Report {
    std::vector<PatternError> problems;  // refused files and broken rules, in file order
    std::map<Pattern::Type, int> counts;  // patterns read, by kind
    int patterns = 0;
    // "N patterns: Introductory a, Start b, Connector c, Easy d, Medium e, Hard f, Enemy g, End h"
    std::string Summary() const;
  };
  // Reads and checks every pattern file under `dir`.
  static Report CheckFolder(const std::filesystem::path& dir);
};

}  // namespace grel
