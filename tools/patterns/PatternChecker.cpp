/*
 * Checks a pattern against the rules for joining and playing it, and gathers each breach as an
 * error with its place in the file. One object per pattern reads the cells once, then passes on
 * the reader's notes and checks the entrance masks, the marks and goals, the enemy count and
 * finally the ways through. All these steps append to one list and none stops the next, so one run
 * shows problems of every sort. The folder check repeats this for each file that could be read and
 * counts the patterns by type.
 */
#include "tools/patterns/PatternChecker.h"

#include <cstdio>
#include <functional>

#include "tileworld/LevelTiles.h"
#include "tileworld/Tags.h"
#include "tools/patterns/PatternCells.h"
#include "tools/patterns/PatternFolder.h"
#include "tools/patterns/PatternWalk.h"

namespace grel {
namespace {

using Type = Pattern::Type;

// Depth first, the root included, stopping at the first object that passes.
bool AnyInTree(const SceneObject& root, const std::function<bool(const SceneObject&)>& test) {
  if (test(root)) return true;
  for (const Transform* child : root.GetTransform().Children())
    if (AnyInTree(child->GetSceneObject(), test)) return true;
  return false;
}

// Keeps references to the layout and its Pattern component, so the layout must outlive it and the
// component must exist, which Check makes sure of. Problems are never cleared: a second Run on the
// same object would list them twice.
class Rules {
 public:
  explicit Rules(const PatternLayout& layout)
      : layout_(layout), cells_(layout), pattern_(*layout.root->GetComponent<Pattern>()) {}

  std::vector<PatternError> Run() {
    for (const CellNote& note : cells_.Notes()) AtCell(note.cell, note.text);
    Masks();
    Marks();
    Enemies();
    Paths();
    return problems_;
  }

 private:
  void AtCell(int cell, const std::string& text) {
    const PatternCell& c = layout_.cells[std::size_t(cell)];
    problems_.push_back({layout_.file, c.line, c.column, text});
  }
  void AtPattern(const std::string& text) { problems_.push_back({layout_.file, layout_.line, layout_.column, text}); }
  bool Is(std::initializer_list<Type> kinds) const {
    for (Type k : kinds)
      if (pattern_.type == k) return true;
    return false;
  }
  std::string Kind() const { return Pattern::TypeName(pattern_.type); }
  // "an Easy", "a Start"
  std::string AKind() const {
    std::string k = Kind();
    return (std::string("AEIOU").find(k[0]) != std::string::npos ? "an " : "a ") + k;
  }

  // The standable cells at one end: a platform's home cell counts, its rail does not.
  int OpenMask(int along) const {
    // Bit a stands for cell a across: with cells 0 and 2 open the mask is 1 + 4 = 5.
    int mask = 0;
    for (int a = 0; a < cells_.Width(); ++a)
      if (PatternCells::Standable(cells_.At(a, along).kind)) mask |= 1 << a;
    return mask;
  }

  // One end's mask against its open cells, cell by cell.
  void EndMask(const char* end, const char* field, int along, int mask) {
    const int open = OpenMask(along);
    // The bits set here are the cells where the two disagree. A mask of 6 against open cells of 5
    // gives 3: cell 0 is open but left out, cell 1 is closed but included.
    const int differ = mask ^ open;
    for (int a = 0; a < cells_.Width(); ++a) {
      if (!(differ >> a & 1)) continue;
      const bool isOpen = (open >> a & 1) != 0;
      AtCell(cells_.Index(a, along), std::string(end) + " end, cell " + std::to_string(a) + " across: " +
                                         (isOpen ? std::string("open, but ") + field + " leaves it out"
                                                 : std::string("closed, but ") + field + " has it"));
    }
    // The loop above stops at the board's width, so higher bits need a test of their own. On a
    // board 5 wide all is 31, and a mask of 33 is caught by its bit 32.
    const int all = (1 << cells_.Width()) - 1;
    if (mask & ~all) AtPattern(std::string(field) + " has cells beyond the board's " + std::to_string(cells_.Width()));
  }

  void Masks() {
    // The near end is the highest index along and the far end is 0, so a player crosses a pattern
    // with the index falling.
    EndMask("near", "bottomEntrances", cells_.Length() - 1, pattern_.bottomEntrances);
    EndMask("far", "topEntrances", 0, pattern_.topEntrances);
    const int all = (1 << cells_.Width()) - 1;
    if (Is({Type::Connector, Type::End}) && pattern_.bottomEntrances != all)
      AtPattern(AKind() + " pattern follows any pattern: its near end must be open all across");
    if (Is({Type::Easy, Type::Medium, Type::Hard, Type::Enemy}) && pattern_.bottomEntrances == 0)
      AtPattern("no entrance at the near end: no pattern can lead into it");
    // End and Introductory are absent here because their walk finishes at a goal, not at the far
    // end.
    if (Is({Type::Start, Type::Connector, Type::Easy, Type::Medium, Type::Hard, Type::Enemy}) &&
        pattern_.topEntrances == 0)
      AtPattern("no entrance at the far end: the board cannot go on");
  }

  // Gives the first cell whose tile, or the tile under it, holds the mark; -1 if no cell does.
  int StartCell() const {
    for (std::size_t i = 0; i < layout_.cells.size(); ++i) {
      const PatternCell& c = layout_.cells[i];
      for (const SceneObject* o : {c.tile, c.under})
        if (o && AnyInTree(*o, [](const SceneObject& s) { return s.Name() == "Start_Symbol"; })) return int(i);
    }
    return -1;
  }

  void Marks() {
    const SceneObject& root = *layout_.root;
    // Searches the whole tree, while StartCell looks only at the cells' tiles. A mark hanging
    // elsewhere is therefore found here with no cell to point at, and is reported against the
    // pattern instead.
    bool symbol = AnyInTree(root, [](const SceneObject& s) { return s.Name() == "Start_Symbol"; });
    int startCell = StartCell();
    bool needsSymbol = Is({Type::Start, Type::Introductory});
    if (needsSymbol && !symbol) AtPattern("no \"Start_Symbol\": " + AKind() + " pattern needs the start mark");
    if (!needsSymbol && symbol) {
      std::string text = "a \"Start_Symbol\" in " + AKind() + " pattern: the modes would put the player here";
      if (startCell >= 0) AtCell(startCell, text);
      else AtPattern(text);
    }
    if (Is({Type::Start})) {
      // The tile's model carries the tag into the board as well.
      bool tagged = AnyInTree(root, [](const SceneObject& s) {
        if (s.HasTag(tags::kStart)) return true;
        const auto* tile = s.GetComponent<LevelTiles>();
        return tile && tile->levelTilePrefab && tile->levelTilePrefab->GetSceneObject().HasTag(tags::kStart);
      });
      if (!tagged) AtPattern("no object tagged \"Start\": the floor mode puts the player there");
    }
    bool needsGoal = Is({Type::End, Type::Introductory});
    // Goals are counted by cell kind. Where they are not wanted each one is reported at its own
    // cell; where one is needed, more than one is accepted.
    int goals = 0;
    for (int i = 0; i < cells_.Width() * cells_.Length(); ++i)
      if (cells_.At(i).kind == CellKind::Goal) {
        ++goals;
        if (!needsGoal) AtCell(i, "a goal in " + AKind() + " pattern would end the board early");
      }
    if (needsGoal && goals == 0) AtPattern("no goal: " + AKind() + " pattern needs one");
  }

  void Enemies() {
    int placed = 0;
    // Counts characters placed on cells. Those a spawn point raises are not part of enemyCount.
    for (const PatternCell& c : layout_.cells) placed += c.enemy != nullptr;
    if (placed != pattern_.enemyCount)
      AtPattern("enemyCount is " + std::to_string(pattern_.enemyCount) + ", but " + std::to_string(placed) +
                (placed == 1 ? " enemy is" : " enemies are") + " placed");
  }

  // Where the walk ended, for a pattern with no way: the cell to look at and the moment.
  static std::string Stuck(const PatternWalk::Reach& r) {
    // A negative value means the walk never got a footing, so there is no farthest cell or time to
    // print.
    if (r.farthestAlong < 0) return ": every way in meets a hazard or a fall at once";
    char text[160];
    std::snprintf(text, sizeof text,
                  ": without a hit a player gets no farther than cell %d across, %d along (there at %.2f s)",
                  r.farthestAcross, r.farthestAlong, double(r.farthestTime));
    return text;
  }

  void Paths() {
    PatternWalk walk(cells_, pattern_.topEntrances);
    const bool toGoal = Is({Type::End, Type::Introductory});
    const char* where = toGoal ? "the goal" : "a far-end entrance";
    // Reaching any one far-end entrance is enough here; MissedExits then looks at the others.
    auto reaches = [&](const PatternWalk::Reach& r) { return toGoal ? r.goal : r.farEnd; };
    if (Is({Type::Start, Type::Introductory})) {
      int start = StartCell();
      if (start < 0) return;  // reported with the marks
      // Splits the flat index back: with a length of 12, cell 29 is 2 across, 5 along.
      PatternWalk::Reach r = walk.FromCell(start / cells_.Length(), start % cells_.Length());
      if (!reaches(r)) AtCell(start, std::string("from the start mark a player cannot reach ") + where + Stuck(r));
      else if (!toGoal) MissedExits(start, "from the start mark", r);
      return;
    }
    // Each entrance is walked by itself, since the pattern before may lead in at that one alone; a
    // way through from one entrance does not excuse another.
    for (int a = 0; a < cells_.Width(); ++a)
      if (pattern_.bottomEntrances >> a & 1) {
        PatternWalk::Reach r = walk.FromNearEnd(a);
        if (!reaches(r))
          AtCell(cells_.Index(a, cells_.Length() - 1),
                 "coming in at cell " + std::to_string(a) + " across, a player cannot reach " + where + Stuck(r));
        else if (!toGoal) MissedExits(cells_.Index(a, cells_.Length() - 1), "coming in at cell " + std::to_string(a) + " across", r);
      }
  }

  // The next pattern may fit at one far-end entrance only: each must be reachable.
  void MissedExits(int cell, const std::string& from, const PatternWalk::Reach& r) {
    // Entrances declared but not reached: 7 declared with 5 reached leaves 2, which is cell 1.
    // Bits beyond the width are not listed, as EndMask already reports them.
    int missed = pattern_.topEntrances & ~r.exits;
    std::string cells;
    for (int a = 0; a < cells_.Width(); ++a)
      if (missed >> a & 1) cells += (cells.empty() ? "" : ", ") + std::to_string(a);
    if (!cells.empty())
      AtCell(cell, from + ", a player cannot reach the far-end entrance" + (cells.size() > 1 ? "s " : " ") + cells +
                       " (the next pattern may fit there alone)");
  }

  const PatternLayout& layout_;
  PatternCells cells_;
  const Pattern& pattern_;
  std::vector<PatternError> problems_;
};

}  // namespace

std::vector<PatternError> PatternChecker::Check(const PatternLayout& layout) {
  // Must come before Rules is built, because its constructor dereferences both the root and the
  // component. There is no cell to blame, so line and column are 0.
  if (!layout.root || !layout.root->GetComponent<Pattern>()) return {{layout.file, 0, 0, "not a pattern"}};
  return Rules(layout).Run();
}

PatternChecker::Report PatternChecker::CheckFolder(const std::filesystem::path& dir) {
  Report report;
  for (PatternFileEntry& entry : PatternFolder::Read(dir)) {
    if (!entry.read) {
      // An unreadable file adds its error but is not counted as a pattern; a readable one is
      // counted even if it breaks rules.
      report.problems.push_back(entry.error);
      continue;
    }
    ++report.patterns;
    // Uses the component before Check tests for it, so an entry marked as read must have a Pattern
    // at its root.
    report.counts[entry.layout.root->GetComponent<Pattern>()->type]++;
    for (PatternError& p : Check(entry.layout)) report.problems.push_back(std::move(p));
  }
  return report;
}

std::string PatternChecker::Report::Summary() const {
  std::string text = std::to_string(patterns) + " patterns:";
  // The fixed order keeps summaries comparable from run to run. A type left out of this list would
  // still be in the total but not be named.
  const Type order[] = {Type::Introductory, Type::Start, Type::Connector, Type::Easy,
                        Type::Medium,       Type::Hard,  Type::Enemy,     Type::End};
  bool first = true;
  for (Type t : order) {
    auto it = counts.find(t);
    // A type with no patterns is printed as 0 and not skipped, so a gap in the folder shows.
    text += std::string(first ? " " : ", ") + Pattern::TypeName(t) + " " + std::to_string(it == counts.end() ? 0 : it->second);
    first = false;
  }
  return text;
}

}  // namespace grel
