#include "tools/patterns/PatternWalk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "platform/data/TemplateStore.h"
#include "tileworld/GrelCharacterController.h"
#include "tiles/SlidingGround.h"
#include "tools/patterns/PatternTimeline.h"

namespace grel {
namespace {

constexpr int kDirections[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

// What the player is doing in a state.
enum Mode : std::uint8_t {
  kStand = 0,   // free to choose, or to wait
  kForced = 1,  // 1-4: the cell it just reached sends it on in kDirections[mode - 1]
  kRide = 5,    // riding the platform whose home is the state's cell
};

int ForcedMode(int da, int dc) {
  for (int i = 0; i < 4; ++i)
    if (kDirections[i][0] == da && kDirections[i][1] == dc) return kForced + i;
  return kStand;
}

struct Node {
  int cell;
  std::uint8_t mode;
  std::uint32_t pressed;  // buttons pressed so far, by their index among the pattern's buttons
  int narrow;             // shortest quiet spell stepped on so far, in ticks (INT_MAX: none)
};

}  // namespace

WalkOptions WalkOptions::FromTemplates() {
  WalkOptions options;
  options.slideTime = SlidingGround::SLIDING_TILE_MOVETIME;
  if (const SceneObject* player = TemplateStore::Load("Templates/Characters/Player"))
    if (const auto* c = player->GetComponent<GrelCharacterController>())
      if (c->moveTime > 0) options.hopTime = c->moveTime;
  return options;
}

PatternWalk::PatternWalk(const PatternCells& cells, int topEntrances, WalkOptions options)
    : cells_(cells), top_(topEntrances), options_(std::move(options)) {}

PatternWalk::Reach PatternWalk::FromCell(int across, int along) const {
  if (!cells_.Inside(across, along)) return {};
  return Search({{cells_.Index(across, along), 0, false}});
}

PatternWalk::Reach PatternWalk::FromNearEnd(int across) const {
  if (!cells_.Inside(across, cells_.Length() - 1)) return {};
  std::vector<Start> starts;
  const int window = PatternTimeline::Ticks(options_.entryWindow);
  for (int t = 0; t < window; ++t) starts.push_back({cells_.Index(across, cells_.Length() - 1), t, true});
  return Search(starts);
}

PatternWalk::Reach PatternWalk::Search(const std::vector<Start>& starts) const {
  Reach reach;
  const int length = cells_.Length();
  const int n = cells_.Width() * length;
  const int horizon = PatternTimeline::Ticks(options_.horizon + (starts.empty() ? 0 : float(starts.back().tick) * PatternTimeline::kTick));
  const PatternTimeline timeline(cells_, horizon, options_.clockStart);
  const int hop = std::max(1, PatternTimeline::Ticks(options_.hopTime));
  const int slide = std::max(1, PatternTimeline::Ticks(options_.slideTime));
  const int bump = std::max(1, PatternTimeline::Ticks(options_.hopTime * 0.5f));

  std::vector<int> buttons;  // cell of each button, by its bit
  std::vector<int> buttonBit(std::size_t(n), -1);
  bool hasGoal = false;
  for (int i = 0; i < n; ++i) {
    if (cells_.At(i).kind == CellKind::Button && buttons.size() < 31) {
      buttonBit[std::size_t(i)] = int(buttons.size());
      buttons.push_back(i);
    }
    hasGoal |= cells_.At(i).kind == CellKind::Goal;
  }
  // The doors open for a set of pressed buttons: a button switches doors and other buttons.
  std::map<std::uint32_t, std::vector<char>> openDoors;
  auto doorsOpen = [&](std::uint32_t pressed) -> const std::vector<char>& {
    auto it = openDoors.find(pressed);
    if (it != openDoors.end()) return it->second;
    std::vector<char> open(std::size_t(n), 0);
    std::vector<int> chain;
    std::set<int> seen;
    for (std::size_t b = 0; b < buttons.size(); ++b)
      if (pressed >> b & 1) chain.push_back(buttons[b]);
    while (!chain.empty()) {
      int b = chain.back();
      chain.pop_back();
      if (!seen.insert(b).second) continue;
      for (int t : cells_.At(b).switches) {
        if (cells_.At(t).kind == CellKind::Door) open[std::size_t(t)] = 1;
        if (cells_.At(t).kind == CellKind::Button) chain.push_back(t);
      }
    }
    return openDoors.emplace(pressed, std::move(open)).first->second;
  };

  // Per pressed set: mode bits per (tick, cell), for a window of ticks only: no step reaches
  // further ahead, and the ticks behind are done with.
  const int window = std::max({hop, slide}) + bump + 2;
  std::map<std::uint32_t, std::vector<std::uint8_t>> seen;
  std::vector<std::vector<Node>> buckets(std::size_t(horizon) + 1);
  auto visit = [&](int cell, int mode, std::uint32_t pressed, int tick, int narrow) {
    if (tick < 0 || tick > horizon) return;
    if (mode == kStand || mode == kRide) {
      // Standing still needs a quiet cell (a rider is over holes, but bolts cross rails too).
      int under = mode == kRide ? timeline.PlatformOver(cell, tick) : cell;
      if (under >= 0 && timeline.Danger(under, tick)) return;
    }
    std::vector<std::uint8_t>& s = seen[pressed];
    if (s.empty()) s.assign(std::size_t(window) * std::size_t(n), 0);
    std::uint8_t& bits = s[std::size_t(tick % window) * std::size_t(n) + std::size_t(cell)];
    if (bits >> mode & 1) return;
    bits = std::uint8_t(bits | 1 << mode);
    buckets[std::size_t(tick)].push_back({cell, std::uint8_t(mode), pressed, narrow});
    const int where = mode == kRide ? timeline.PlatformOver(cell, tick) : cell;
    const int along = where % length;
    if (where >= 0 && (reach.farthestAlong < 0 || along < reach.farthestAlong ||
                       (along == reach.farthestAlong && float(tick) * PatternTimeline::kTick < reach.farthestTime))) {
      reach.farthestAcross = where / length;
      reach.farthestAlong = along;
      reach.farthestTime = float(tick) * PatternTimeline::kTick;
    }
  };
  auto found = [&](int tick, int narrow) {
    if (reach.seconds == 0 || float(tick) * PatternTimeline::kTick < reach.seconds) {
      reach.seconds = float(tick) * PatternTimeline::kTick;
      reach.narrowestWindow = narrow == INT_MAX ? 0.0f : float(narrow) * PatternTimeline::kTick;
    }
  };
  auto narrower = [&](int narrow, int cell) {
    int quiet = timeline.QuietSpell(cell);
    return quiet > 0 ? std::min(narrow, quiet) : narrow;
  };
  // The player has just come onto `cell` at `tick`, moving (da, dc).
  auto arrive = [&](int cell, int da, int dc, std::uint32_t pressed, int tick, int narrow) {
    const CellFacts& f = cells_.At(cell);
    switch (f.kind) {
      case CellKind::Goal:
        reach.goal = true;
        found(tick, narrow);
        return;
      case CellKind::Button:
        if (buttonBit[std::size_t(cell)] >= 0) pressed |= 1u << buttonBit[std::size_t(cell)];
        visit(cell, kStand, pressed, tick, narrow);
        return;
      case CellKind::TurnBack: visit(cell, ForcedMode(-da, -dc), pressed, tick, narrow); return;
      case CellKind::Sliding: visit(cell, ForcedMode(f.pushAcross, f.pushAlong), pressed, tick, narrow); return;
      default: visit(cell, kStand, pressed, tick, narrow); return;
    }
  };
  // A hop from `from` (where the player stands, or the rail cell under its platform) in (da, dc),
  // starting at `tick` and lasting `time` ticks; `forced` when the cell chose it.
  auto step = [&](int from, int da, int dc, const Node& node, int tick, int time, bool forced) {
    const int a = from / length, c = from % length;
    const int ta = a + da, tc = c + dc;
    const int leave = tick + int(std::ceil(float(time) * kExposure));
    const int land = tick + time;
    const int reachIn = tick + int(std::floor(float(time) * (1 - kExposure)));
    int narrow = narrower(node.narrow, from);
    if (!cells_.Inside(ta, tc)) {
      // Out by the far end through an entrance: on to the next pattern.
      if (tc < 0 && ta == a && (top_ >> a & 1) && !timeline.DangerDuring(from, tick, leave)) {
        reach.farEnd = true;
        reach.exits |= 1 << a;
        found(land, narrow);
      }
      return;
    }
    const int target = cells_.Index(ta, tc);
    const CellFacts& t = cells_.At(target);
    if (t.platform >= 0) {
      // Boarding: the platform must stand under the landing.
      if (timeline.PlatformOver(t.platform, land) != target) return;
      if (timeline.DangerDuring(from, tick, leave) || timeline.DangerDuring(target, reachIn, land)) return;
      visit(t.platform, kRide, node.pressed, land, narrow);
      return;
    }
    if (t.kind == CellKind::Hole) return;  // a fall
    const bool closedDoor = t.kind == CellKind::Door && !doorsOpen(node.pressed)[std::size_t(target)];
    if (!PatternCells::Standable(t.kind) || closedDoor) {
      if (forced) visit(from, kStand, node.pressed, tick, node.narrow);  // refused: it stands
      return;
    }
    int start = tick;
    if (t.kind == CellKind::Pot) {
      if (forced) {
        visit(from, kStand, node.pressed, tick, node.narrow);
        return;
      }
      start += bump;  // the bump that smashes it; then the way is free
    }
    const int leaveAt = start + (leave - tick);
    const int landAt = start + time;
    if (timeline.DangerDuring(from, tick, leaveAt) || timeline.DangerDuring(target, start + (reachIn - tick), landAt))
      return;
    arrive(target, da, dc, node.pressed, landAt, narrower(narrow, target));
  };

  for (const Start& s : starts) {
    if (!s.fromOutside) {
      arrive(s.cell, 0, 0, 0, s.tick, INT_MAX);
      continue;
    }
    // A hop onto the near-end cell from beyond it.
    const CellFacts& t = cells_.At(s.cell);
    if (t.kind == CellKind::Hole || t.platform >= 0 || !PatternCells::Standable(t.kind) || t.kind == CellKind::Door)
      continue;
    const int from = s.tick + (t.kind == CellKind::Pot ? bump : 0);  // a pot is smashed from beyond first
    const int land = from + hop;
    const int reachIn = from + int(std::floor(float(hop) * (1 - kExposure)));
    if (timeline.DangerDuring(s.cell, reachIn, land)) continue;
    arrive(s.cell, 0, -1, 0, land, narrower(INT_MAX, s.cell));
  }

  auto done = [&] {
    if (options_.firstWayOut && (reach.goal || reach.farEnd)) return true;
    return (reach.exits & top_) == top_ && (reach.goal || !hasGoal) && (reach.farEnd || top_ == 0);
  };
  for (int tick = 0; tick <= horizon && !done(); ++tick) {
    std::vector<Node>& bucket = buckets[std::size_t(tick)];
    for (std::size_t i = 0; i < bucket.size(); ++i) {
      const Node node = bucket[i];
      if (node.mode == kStand) {
        visit(node.cell, kStand, node.pressed, tick + 1, node.narrow);  // wait
        const int time = cells_.At(node.cell).kind == CellKind::Sliding ? slide : hop;
        for (const auto& d : kDirections) step(node.cell, d[0], d[1], node, tick, time, false);
      } else if (node.mode == kRide) {
        visit(node.cell, kRide, node.pressed, tick + 1, node.narrow);  // ride on
        const int under = timeline.PlatformOver(node.cell, tick);
        if (under >= 0)
          for (const auto& d : kDirections) step(under, d[0], d[1], node, tick, hop, false);
      } else {
        const auto& d = kDirections[node.mode - kForced];
        const int time = cells_.At(node.cell).kind == CellKind::Sliding ? slide : hop;
        step(node.cell, d[0], d[1], node, tick, time, true);
      }
    }
    std::vector<Node>().swap(bucket);
    for (auto& [pressed, bits] : seen)
      std::fill_n(bits.begin() + std::ptrdiff_t(tick % window) * n, n, std::uint8_t(0));
  }
  return reach;
}

}  // namespace grel
