#include "tools/patterns/PatternTimeline.h"

#include <algorithm>
#include <cmath>

#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

// WeaponStand::Direction as a step in cells across and along: FRONT +x (the next grid line),
// RIGHT -z (towards the far end), BACK -x, LEFT +z.
void Facing(int direction, int& da, int& dc) {
  static constexpr int kSteps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  const int d = ((direction % 4) + 4) % 4;
  da = kSteps[d][0];
  dc = kSteps[d][1];
}

// Cells a bolt stops at.
bool StopsBolts(CellKind k) {
  return k == CellKind::Wall || k == CellKind::Pot || k == CellKind::Chopper || k == CellKind::Shooter ||
         k == CellKind::Spawner;
}

// A bolt hurts while its centre is within this many cells of a cell's centre: the cell's own half
// and the reach of the bodies.
constexpr float kBoltReach = 0.75f;

float TileSize() { return PatternSettings::tiledSize > 0 ? PatternSettings::tiledSize : 2.0f; }

}  // namespace

int PatternTimeline::Ticks(float seconds) {
  if (seconds <= 0) return 0;
  return int(std::ceil(seconds / kTick - 1e-4f));
}

PatternTimeline::PatternTimeline(const PatternCells& cells, int ticks, std::vector<float> clockStart)
    : cells_(cells), ticks_(std::max(ticks, 1)), start_(std::move(clockStart)) {
  const int n = cells.Width() * cells.Length();
  if (!start_.empty() && int(start_.size()) != n) start_.clear();
  danger_.assign(std::size_t(n), {});
  for (int i = 0; i < n; ++i) {
    switch (cells.At(i).kind) {
      case CellKind::Spikes:
      case CellKind::Fire: Rhythm(i); break;
      case CellKind::Chopper:
      case CellKind::Shooter: Stand(i); break;
      case CellKind::Platform: Platform(i); break;
      default: break;
    }
  }
  quiet_.assign(std::size_t(n), 0);
  for (int i = 0; i < n; ++i) quiet_[std::size_t(i)] = ShortestQuiet(i);
  dangerCount_.assign(std::size_t(n), {});
  for (int i = 0; i < n; ++i) {
    const std::vector<char>& d = danger_[std::size_t(i)];
    if (d.empty()) continue;
    std::vector<int>& count = dangerCount_[std::size_t(i)];
    count.assign(std::size_t(ticks_) + 1, 0);
    for (int t = 0; t < ticks_; ++t) count[std::size_t(t) + 1] = count[std::size_t(t)] + d[std::size_t(t)];
  }
}

void PatternTimeline::Mark(int cell, float from, float to) {
  if (to < 0 || from >= float(ticks_) * kTick || to < from) return;
  std::vector<char>& d = danger_[std::size_t(cell)];
  if (d.empty()) d.assign(std::size_t(ticks_), 0);
  const int a = std::max(0, int(std::floor(from / kTick)));
  const int b = std::min(ticks_ - 1, int(std::floor(to / kTick)));
  for (int t = a; t <= b; ++t) d[std::size_t(t)] = 1;
}

// Spikes and fire: active for one phase, quiet for the next, starting as the template says.
// Spikes stay dangerous while they sink after their phase.
void PatternTimeline::Rhythm(int cell) {
  const CellFacts& f = cells_.At(cell);
  if (f.phaseTime <= 0) {
    Mark(cell, 0, float(ticks_) * kTick);  // a rhythm that never turns quiet
    return;
  }
  const float start = Start(cell);
  const float end = float(ticks_) * kTick;
  for (int k = 0; start + float(k) * f.phaseTime < end; ++k) {
    const bool active = f.startsActive != (k % 2 == 1);
    const float from = start + float(k) * f.phaseTime;
    if (active) Mark(cell, from, from + f.phaseTime + (f.kind == CellKind::Spikes ? f.clearTime : 0.0f));
  }
}

// A stand rests `phaseTime` in each direction of its cycle and turns between rests (rotationTime
// per quarter turn, phaseTime x 0.15). A chopping block's axe falls at a third of each rest and
// rises at two thirds; a shooter fires half-way through each rest, its bolt flying bulletRange
// tiles at bulletSpeed.
void PatternTimeline::Stand(int cell) {
  const CellFacts& f = cells_.At(cell);
  const float phase = f.phaseTime;
  if (phase <= 0) return;
  const bool chopper = f.kind == CellKind::Chopper;
  const float rotation = phase * 0.3f * 0.5f;
  const float swing = rotation * 0.5f;
  std::vector<int> cycle = f.cycle;
  if (cycle.empty()) cycle.push_back(0);
  const int len = int(cycle.size());
  int index = 0, changes = 0;
  bool clockwise = f.clockwise;
  const float end = float(ticks_) * kTick;
  const float tile = TileSize();
  const int a0 = cell / cells_.Length(), c0 = cell % cells_.Length();

  // The first rest may start half-way through (an axe down at the start, a half-phase shooter).
  float offset = (chopper ? f.startsActive : f.halfPhase) ? phase * 0.5f : 0.0f;
  bool armed = chopper || !f.halfPhase;
  bool axeDownAtStart = chopper && f.startsActive;
  for (float s = Start(cell); s < end;) {
    int da = 0, dc = 0;
    Facing(cycle[std::size_t(index)], da, dc);
    const int ta = a0 + da, tc = c0 + dc;
    if (chopper) {
      if (cells_.Inside(ta, tc)) {
        const int target = cells_.Index(ta, tc);
        if (axeDownAtStart) Mark(target, s, s + phase * (1 - 0.33f) - offset + swing);
        else Mark(target, s + phase * 0.33f - offset, s + phase * (1 - 0.33f) - offset + swing);
      }
    } else if (armed && f.bulletSpeed > 0 && f.bulletRange > 0) {
      const float fire = s + phase * 0.5f - offset;
      const float flight = f.bulletRange * tile / f.bulletSpeed;
      for (int k = 1;; ++k) {
        const int a = a0 + da * k, c = c0 + dc * k;
        if (!cells_.Inside(a, c) || StopsBolts(cells_.At(a, c).kind)) break;
        const float near = fire + (float(k) - kBoltReach) * tile / f.bulletSpeed;
        if (near > fire + flight) break;
        Mark(cells_.Index(a, c), std::max(near, fire),
             std::min(fire + (float(k) + kBoltReach) * tile / f.bulletSpeed, fire + flight));
      }
    }
    s += phase - offset;
    offset = 0;
    armed = true;
    axeDownAtStart = false;
    if (len < 2) continue;  // a one-direction stand blinks for a frame and rests again
    const int prev = index;
    if (++changes >= len) {
      changes = 1;
      if (!f.singleDirection) clockwise = !clockwise;
    }
    index = clockwise ? (index + 1) % len : (index - 1 + len) % len;
    const int a = cycle[std::size_t(prev)], b = cycle[std::size_t(index)];
    const int quarters = clockwise ? ((b - a) % 4 + 4) % 4 : ((a - b) % 4 + 4) % 4;
    s += rotation * float(quarters);
  }
}

// A platform's first trip goes to the end movePositive names; then it shuttles the whole rail,
// resting changeDelay at each end.
void PatternTimeline::Platform(int home) {
  const CellFacts& f = cells_.At(home);
  std::vector<int>& over = platforms_[home];
  over.assign(std::size_t(ticks_), -1);
  const float tile = TileSize();
  const float speed = f.moveSpeed / tile;  // tiles per second
  struct Leg {
    float t0, t1;  // seconds
    float s0, s1;  // tiles from home along the rail's positive way
  };
  std::vector<Leg> legs;
  const float end = float(ticks_) * kTick;
  const float start = Start(home);
  float t = start, s = 0;
  bool positive = f.movePositive;
  float target = positive ? float(f.positiveMoves) : -float(f.negativeMoves);
  positive = !positive;
  const float full = float(f.positiveMoves + f.negativeMoves);
  while (t < end) {
    const float travel = speed > 0 ? std::fabs(target - s) / speed : (target == s ? 0.0f : end);
    legs.push_back({t, t + travel, s, target});
    t += travel;
    s = target;
    const float rest = std::max(f.changeDelay, kTick);
    legs.push_back({t, t + rest, s, s});
    t += rest;
    const bool flag = positive;
    positive = !positive;
    target = s + (flag ? full : -full);
  }
  if (legs.empty()) legs.push_back({start, end, 0, 0});  // it starts beyond the timeline
  const int a0 = home / cells_.Length(), c0 = home % cells_.Length();
  std::size_t leg = 0;
  for (int tick = 0; tick < ticks_; ++tick) {
    const float now = (float(tick) + 0.5f) * kTick;
    float at = 0;
    if (now >= start) {
      while (leg + 1 < legs.size() && legs[leg].t1 <= now) ++leg;
      const Leg& l = legs[leg];
      const float span = l.t1 - l.t0;
      at = span > 0 ? l.s0 + (l.s1 - l.s0) * std::clamp((now - l.t0) / span, 0.0f, 1.0f) : l.s1;
    }
    const float whole = std::round(at);
    if (std::fabs(at - whole) > 0.25f) continue;
    const int a = a0 + f.railAcross * int(whole), c = c0 + f.railAlong * int(whole);
    if (cells_.Inside(a, c)) over[std::size_t(tick)] = cells_.Index(a, c);
  }
}

bool PatternTimeline::DangerDuring(int cell, int from, int to) const {
  if (from < 0) from = 0;
  if (to >= ticks_) return true;
  if (to < from) return false;
  const std::vector<int>& count = dangerCount_[std::size_t(cell)];
  if (count.empty()) return false;
  return count[std::size_t(to) + 1] - count[std::size_t(from)] > 0;
}

int PatternTimeline::PlatformOver(int home, int tick) const {
  auto it = platforms_.find(home);
  if (it == platforms_.end() || tick < 0 || tick >= ticks_) return -1;
  return it->second[std::size_t(tick)];
}

int PatternTimeline::QuietSpell(int cell) const { return quiet_[std::size_t(cell)]; }

int PatternTimeline::ShortestQuiet(int cell) const {
  const std::vector<char>& d = danger_[std::size_t(cell)];
  if (d.empty()) return 0;
  int best = 0, run = 0;
  bool seenDanger = false;
  for (int t = 0; t < ticks_; ++t) {
    if (d[std::size_t(t)]) {
      if (seenDanger && run > 0 && (best == 0 || run < best)) best = run;
      seenDanger = true;
      run = 0;
    } else {
      ++run;
    }
  }
  return best;
}

}  // namespace grel
