/*
 * Sums up cell facts per kind of pattern, then turns the sums into averages and measures how often
 * far ends meet a matching near end. The constructor does the counting in one pass over the
 * layouts and fills the rows and fits in KindOrder's order. Text only formats those results.
 */
#include "tools/patterns/PatternStats.h"

#include <cstdio>
#include <map>

#include "tools/patterns/PatternCells.h"

namespace grel {
namespace {

using Type = Pattern::Type;

// Enemy patterns are split by enemy type, so each type gets its own sums and its own list of near
// ends.
std::string KindOf(const Pattern& p) {
  if (p.type == Type::Enemy) return "Enemy " + Pattern::EnemyTypeName(p.enemyType);
  return Pattern::TypeName(p.type);
}

// The kinds in the order of a run through the game.
std::vector<std::string> KindOrder() {
  // These strings must equal what KindOf returns, since sums are looked up by them; a kind missing
  // here would get no row.
  std::vector<std::string> order = {"Introductory", "Start", "Connector", "Easy", "Medium", "Hard"};
  for (const auto& [type, name] : Pattern::EnemyTypeNames()) order.push_back("Enemy " + name);
  order.push_back("End");
  return order;
}

// No pattern follows these two kinds, so their far ends would distort the share that finds a fit.
bool LeadsOn(Type t) { return t != Type::End && t != Type::Introductory; }

}  // namespace

PatternStats::PatternStats(const std::vector<const PatternLayout*>& layouts) {
  struct Sum {
    int patterns = 0, rows = 0, hazards = 0, safe = 0, enemies = 0, spawners = 0, timed = 0;
    double phase = 0;
  };
  std::map<std::string, Sum> sums;
  std::map<std::string, std::vector<int>> nearEnds;  // by list: bottom masks
  std::vector<int> farEnds;
  for (const PatternLayout* layout : layouts) {
    const Pattern& p = *layout->root->GetComponent<Pattern>();
    PatternCells cells(*layout);
    Sum& s = sums[KindOf(p)];
    ++s.patterns;
    s.rows += cells.Length();
    for (int i = 0; i < cells.Width() * cells.Length(); ++i) {
      const CellFacts& f = cells.At(i);
      s.hazards += PatternCells::Hazard(f.kind);
      // A safe cell with an enemy on it counts as an enemy, not as safe ground.
      s.safe += PatternCells::Safe(f.kind) && !f.enemy;
      s.enemies += f.enemy;
      s.spawners += f.kind == CellKind::Spawner;
      if (f.phaseTime > 0) {
        s.phase += f.phaseTime;
        ++s.timed;
      }
    }
    nearEnds[KindOf(p)].push_back(p.bottomEntrances);
    if (LeadsOn(p.type)) farEnds.push_back(p.topEntrances);
  }
  for (const std::string& kind : KindOrder()) {
    auto it = sums.find(kind);
    if (it == sums.end()) continue;
    const Sum& s = it->second;
    Row r;
    r.kind = kind;
    r.patterns = s.patterns;
    r.rows = s.rows;
    // Divides by the summed rows, so long patterns weigh more than short ones; two hazards in 10
    // rows and four in 20 give 6 / 30 = 0.2.
    r.hazardsPerRow = s.rows ? double(s.hazards) / s.rows : 0;
    r.safePerRow = s.rows ? double(s.safe) / s.rows : 0;
    // The count is at least 1 here, because an entry in sums is created only when a pattern is
    // added to it.
    r.enemies = double(s.enemies) / s.patterns;
    r.spawners = double(s.spawners) / s.patterns;
    // The mean is over timed cells, not over patterns.
    r.phaseTime = s.timed ? s.phase / s.timed : 0;
    rows_.push_back(r);
  }
  for (const std::string& list : KindOrder()) {
    if (list == "Introductory" || list == "Start" || list == "Connector" || list == "End") continue;
    Fit fit;
    fit.list = list;
    fit.farEnds = int(farEnds.size());
    // Each far end counts once however many near ends share a bit with it: far 6 and near 3 meet
    // at cell 1, while far 4 and near 3 do not meet. A list without patterns fits none.
    for (int far : farEnds)
      for (int near : nearEnds[list])
        if ((far & near) > 0) {
          ++fit.fitting;
          break;
        }
    fits_.push_back(fit);
  }
}

std::string PatternStats::Text() const {
  std::string out;
  char line[160];
  std::snprintf(line, sizeof line, "%-18s %8s %12s %9s %8s %9s %9s\n", "kind", "patterns", "hazards/row",
                "safe/row", "enemies", "spawners", "phase(s)");
  out += line;
  for (const Row& r : rows_) {
    // The dash tells a kind without timed cells from one with a very short phase.
    char phase[16] = "-";
    if (r.phaseTime > 0) std::snprintf(phase, sizeof phase, "%.2f", r.phaseTime);
    std::snprintf(line, sizeof line, "%-18s %8d %12.2f %9.2f %8.2f %9.2f %9s\n", r.kind.c_str(), r.patterns,
                  r.hazardsPerRow, r.safePerRow, r.enemies, r.spawners, phase);
    out += line;
  }
  out += "far ends with a fitting near end:";
  bool first = true;
  for (const Fit& f : fits_) {
    // Adding half the divisor rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67.
    // Without far ends the share is 0.
    int percent = f.farEnds ? (f.fitting * 100 + f.farEnds / 2) / f.farEnds : 0;
    out += std::string(first ? " " : ", ") + f.list + " " + std::to_string(percent) + "%";
    first = false;
  }
  return out + "\n";
}

}  // namespace grel
