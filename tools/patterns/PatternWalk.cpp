#include "tools/patterns/PatternWalk.h"

#include <deque>
#include <set>

namespace grel {
namespace {
constexpr int kDirections[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

// States: a cell, and the step it forces (index 0-3) or 4 for a free choice.
int DirectionIndex(int da, int dc) {
  for (int i = 0; i < 4; ++i)
    if (kDirections[i][0] == da && kDirections[i][1] == dc) return i;
  return 4;
}
}  // namespace

PatternWalk::Reach PatternWalk::FromCell(int across, int along) const {
  if (!cells_.Inside(across, along)) return {};
  return Search({{cells_.Index(across, along), 0, 0}});
}

PatternWalk::Reach PatternWalk::FromNearEnd(int across) const {
  if (!cells_.Inside(across, cells_.Length() - 1)) return {};
  // A step onto the near-end cell from beyond it: cell -1 stands for "outside".
  return Search({{-1 - across, 0, -1}});
}

PatternWalk::Reach PatternWalk::Search(const std::vector<Step>& starts) const {
  Reach reach;
  std::set<int> pressed;  // buttons pressed so far: the doors they open stay open
  for (;;) {
    std::set<int> open;  // doors open now
    std::deque<int> chain(pressed.begin(), pressed.end());
    std::set<int> seenButtons;
    while (!chain.empty()) {
      int b = chain.front();
      chain.pop_front();
      if (!seenButtons.insert(b).second) continue;
      for (int t : cells_.At(b).switches) {
        if (cells_.At(t).kind == CellKind::Door) open.insert(t);
        if (cells_.At(t).kind == CellKind::Button) chain.push_back(t);
      }
    }
    std::set<int> newlyPressed;
    std::vector<char> seen(std::size_t(cells_.Width() * cells_.Length() * 5), 0);
    std::deque<Step> queue;
    auto visit = [&](int cell, int da, int dc) {
      std::size_t key = std::size_t(cell * 5 + DirectionIndex(da, dc));
      if (seen[key]) return;
      seen[key] = 1;
      queue.push_back({cell, da, dc});
    };
    auto passable = [&](int cell) {
      CellKind k = cells_.At(cell).kind;
      if (k == CellKind::Door) return open.count(cell) > 0;
      return PatternCells::Standable(k);
    };
    // The character has just come onto `cell` moving (da, dc).
    auto arrive = [&](int cell, int da, int dc) {
      const CellFacts& f = cells_.At(cell);
      switch (f.kind) {
        case CellKind::Goal: reach.goal = true; return;
        case CellKind::Button: newlyPressed.insert(cell); visit(cell, 0, 0); return;
        case CellKind::TurnBack: visit(cell, -da, -dc); return;
        case CellKind::Sliding: visit(cell, f.pushAcross, f.pushAlong); return;
        default: visit(cell, 0, 0); return;
      }
    };
    // A step from `cell` in (da, dc); `forced` when the cell chose it.
    auto step = [&](int cell, int da, int dc, bool forced) {
      int a = cell / cells_.Length(), c = cell % cells_.Length();
      int ta = a + da, tc = c + dc;
      if (!cells_.Inside(ta, tc)) {
        // Out by the far end through an entrance: on to the next pattern.
        if (tc < 0 && ta == a && (top_ >> a & 1)) {
          reach.farEnd = true;
          reach.exits |= 1 << a;
        }
        return;
      }
      int target = cells_.Index(ta, tc);
      const CellFacts& t = cells_.At(target);
      if (t.platform >= 0 && t.kind != CellKind::Platform) {
        // A rail cell: stepped onto when the platform is there; forced steps are not so lucky.
        if (forced) return;
        for (int r : cells_.Rail(t.platform)) visit(r, 0, 0);
        return;
      }
      if (t.kind == CellKind::Hole) return;  // a fall
      if (!passable(target)) {
        if (forced) visit(cell, 0, 0);  // the step is refused: the character stands
        return;
      }
      if (t.kind == CellKind::Platform) {
        for (int r : cells_.Rail(target)) visit(r, 0, 0);
        return;
      }
      arrive(target, da, dc);
    };

    for (const Step& s : starts) {
      if (s.cell >= 0) {
        visit(s.cell, 0, 0);
        continue;
      }
      // Coming in from outside onto a near-end cell.
      int a = -1 - s.cell;
      int target = cells_.Index(a, cells_.Length() - 1);
      const CellFacts& t = cells_.At(target);
      if (t.kind == CellKind::Hole || t.platform >= 0 || !passable(target)) continue;
      arrive(target, s.da, s.dc);
    }
    while (!queue.empty()) {
      Step s = queue.front();
      queue.pop_front();
      if (s.da == 0 && s.dc == 0) {
        for (const auto& d : kDirections) step(s.cell, d[0], d[1], false);
      } else {
        step(s.cell, s.da, s.dc, true);
      }
    }
    bool grew = false;
    for (int b : newlyPressed) grew |= pressed.insert(b).second;
    if (!grew) return reach;
  }
}

}  // namespace grel
