#pragma once
// Where casts look for colliders. Colliders of a board's size (most of a tile world: cells, walls,
// pots, characters) sit in a grid of squares over x and z, so that a short cast looks at the few
// boxes of the squares it crosses; larger ones go in box trees of Bullet's, one for colliders that
// stand still and one for those that ride bodies. Riding entries get loose bounds, so that small
// moves cost nothing. It is kept apart from the broadphase that finds pairs, which is brought up
// to date only at a physics step: a collider moved between steps is brought up to date here alone.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "platform/core/Math.h"

namespace grel {

class CastIndex {
 public:
  CastIndex() = default;
  CastIndex(const CastIndex&) = delete;
  CastIndex& operator=(const CastIndex&) = delete;

  // Enters entry `id` (0 or more), or moves it, so that its bounds hold [min, max] (world units).
  void Place(int id, const Vec3& min, const Vec3& max, bool riding);
  void Remove(int id);

  // Calls visit(id, reach) for each entry whose bounds the ray origin + direction x t crosses for
  // t in [0, reach], once each; visit returns the reach from then on (a hit shortens the ray).
  // Some entries met are near misses: visit decides. The reach may be infinite.
  template <class Visit>
  void Walk(const Vec3& origin, const Vec3& direction, float reach, Visit&& visit);

  // Once per physics step: keeps the trees shallow after entries came and moved.
  void Tidy();

 private:
  // The grid's squares, in world units a side: about a board cell, so that a cast down onto a
  // cell meets one square. A box more than kGridSpan squares across (or far out) goes in a tree
  // instead, so that no box is listed in many squares.
  static constexpr float kSquare = 2.0f;
  static constexpr int kGridSpan = 8;
  static constexpr float kGridReach = 1e7f;
  struct Square {
    int x = 0, z = 0;
  };
  struct Entry {
    btDbvtNode* leaf = nullptr;  // in a tree; null: not there
    bool riding = false;
    bool inGrid = false;
    Square low, high;         // the squares it is listed in, when in the grid
    btDbvtVolume volume;      // its bounds, when in the grid
    std::uint32_t walked = 0;  // the last walk that met it, so that each walk meets it once
  };
  // Four floats in one register, and their bits: the slab test handles the three axes at once,
  // with no branch (whether a ray crosses a box is a coin toss to the processor). The fourth lane
  // carries the ray's own limits.
  using Lanes = float __attribute__((vector_size(16)));
  using Bits = std::int32_t __attribute__((vector_size(16)));
  // A ray as the slab test wants it: the inverse of the direction per axis, never infinite, so
  // that a ray running along a face gives no NaN.
  struct Ray {
    Lanes origin, inverse;
  };
  static Lanes Smaller(Lanes a, Lanes b) { return a < b ? a : b; }
  static Lanes Larger(Lanes a, Lanes b) { return b < a ? a : b; }
  template <int A, int B, int C, int D>
  static Lanes Shuffled(Lanes v);
  // The ray's reach in the fourth lane, as Crosses takes it.
  static Bits Limit(float reach) { return Bits(Lanes{0, 0, 0, reach}); }
  static bool Crosses(const btDbvtVolume& v, const Ray& ray, Bits limit);
  static std::uint64_t Key(int x, int z) { return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(z); }
  static int SquareOf(float v) { return int(std::floor(v / kSquare)); }

  void Unlist(int id);
  // Visits the grid's boxes along the ray, square by square from the origin, until the reach.
  template <class Visit>
  void WalkGrid(const Vec3& origin, const Vec3& direction, const Ray& ray, float& reach, Bits& limit, Visit& visit);

  btDbvt standing_, riding_;
  std::vector<Entry> entries_;
  std::unordered_map<std::uint64_t, std::vector<int>> grid_;
  // The squares ever used: a cast is clipped to them, so that an endless one ends.
  Square gridLow_{0, 0}, gridHigh_{-1, -1};
  std::uint32_t walks_ = 0;
  // Scratch of Walk, as deep as a tree can be, so that the walk never checks for room.
  std::vector<const btDbvtNode*> stack_;
  // Standing entries added or moved since the standing tree was last rebuilt, and physics steps
  // since the last such change.
  int standingChanges_ = 0, quietSteps_ = 0;
  bool standingMoved_ = false;
};

template <class Visit>
void CastIndex::Walk(const Vec3& origin, const Vec3& direction, float reach, Visit&& visit) {
  Ray ray{};
  for (int i = 0; i < 3; ++i) {
    constexpr float kTiny = 1e-30f;
    const float d = direction[i];
    ray.origin[i] = origin[i];
    ray.inverse[i] = 1.0f / (std::fabs(d) > kTiny ? d : std::copysign(kTiny, d));
  }
  const btDbvtNode** stack = stack_.data();
  Bits limit = Limit(reach);
  // The grid first: its nearest hits shorten the ray before the trees are looked through.
  if (!grid_.empty()) WalkGrid(origin, direction, ray, reach, limit, visit);
  for (const btDbvt* tree : {&standing_, &riding_}) {
    if (!tree->m_root || !Crosses(tree->m_root->volume, ray, limit)) continue;
    int depth = 0;
    stack[depth++] = tree->m_root;
    while (depth > 0) {
      const btDbvtNode* node = stack[--depth];
      if (node->isleaf()) {
        const float shorter = visit(int(reinterpret_cast<std::intptr_t>(node->data)), reach);
        if (shorter != reach) limit = Limit(reach = shorter);
        continue;
      }
      // Children are tested before they are stacked, so a leaf met has crossed its own test;
      // they go on the stack without a branch, for the same reason as in the test.
      const btDbvtNode* first = node->childs[0];
      const btDbvtNode* second = node->childs[1];
      const bool crossesFirst = Crosses(first->volume, ray, limit);
      const bool crossesSecond = Crosses(second->volume, ray, limit);
      stack[depth] = first;
      depth += crossesFirst;
      stack[depth] = second;
      depth += crossesSecond;
    }
  }
}

template <class Visit>
void CastIndex::WalkGrid(const Vec3& origin, const Vec3& direction, const Ray& ray, float& reach, Bits& limit,
                         Visit& visit) {
  if (++walks_ == 0) {  // the count wrapped: no entry may look met already
    for (Entry& e : entries_) e.walked = 0;
    walks_ = 1;
  }
  // The part of the ray over the squares in use, in x and z.
  float start = 0, end = reach;
  const float lowEdge[2] = {float(gridLow_.x) * kSquare, float(gridLow_.z) * kSquare};
  const float highEdge[2] = {float(gridHigh_.x + 1) * kSquare, float(gridHigh_.z + 1) * kSquare};
  const int axes[2] = {0, 2};
  for (int a = 0; a < 2; ++a) {
    const float o = origin[axes[a]], d = direction[axes[a]];
    if (d == 0) {
      if (o < lowEdge[a] || o > highEdge[a]) return;
      continue;
    }
    float t0 = (lowEdge[a] - o) / d, t1 = (highEdge[a] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    start = std::max(start, t0);
    end = std::min(end, t1);
  }
  if (start > end) return;
  const auto meet = [&](int id) {
    Entry& e = entries_[id];
    if (e.walked == walks_) return;
    e.walked = walks_;
    if (!Crosses(e.volume, ray, limit)) return;
    const float shorter = visit(id, reach);
    if (shorter != reach) {
      limit = Limit(reach = shorter);
      end = std::min(end, reach);
    }
  };
  const Vec3 from = origin + direction * start;
  int square[2] = {std::clamp(SquareOf(from.x), gridLow_.x, gridHigh_.x),
                   std::clamp(SquareOf(from.z), gridLow_.z, gridHigh_.z)};
  // A ray across more squares than are in use (a long one over a sparse grid) looks at those.
  if (std::isfinite(end)) {
    const Vec3 to = origin + direction * end;
    const float across = std::fabs(to.x - from.x) / kSquare + std::fabs(to.z - from.z) / kSquare;
    if (across > float(grid_.size())) {
      for (const auto& [key, ids] : grid_)
        for (const int id : ids) meet(id);
      return;
    }
  }
  // Square by square (each line crossed in the order the ray meets it), from where it comes in.
  const int lowSquare[2] = {gridLow_.x, gridLow_.z}, highSquare[2] = {gridHigh_.x, gridHigh_.z};
  int step[2];
  float next[2];  // where the ray crosses into the next square along each axis
  for (int a = 0; a < 2; ++a) {
    const float o = origin[axes[a]], d = direction[axes[a]];
    step[a] = d > 0 ? 1 : -1;
    next[a] = d == 0 ? INFINITY : (float(square[a] + (d > 0 ? 1 : 0)) * kSquare - o) / d;
  }
  for (;;) {
    const auto found = grid_.find(Key(square[0], square[1]));
    if (found != grid_.end())
      for (const int id : found->second) meet(id);
    const int a = next[0] <= next[1] ? 0 : 1;
    if (!(next[a] <= end) || std::isinf(next[a])) return;  // the ray ends in this square
    square[a] += step[a];
    if (square[a] < lowSquare[a] || square[a] > highSquare[a]) return;
    const float d = direction[axes[a]];
    next[a] = (float(square[a] + (d > 0 ? 1 : 0)) * kSquare - origin[axes[a]]) / d;
  }
}

template <int A, int B, int C, int D>
inline CastIndex::Lanes CastIndex::Shuffled(Lanes v) {
#if defined(__clang__)
  return __builtin_shufflevector(v, v, A, B, C, D);
#else
  return __builtin_shuffle(v, Bits{A, B, C, D});
#endif
}

inline bool CastIndex::Crosses(const btDbvtVolume& v, const Ray& ray, Bits limit) {
  constexpr Bits kAxes = {-1, -1, -1, 0};
  Lanes low, high;
  std::memcpy(&low, &v.Mins(), sizeof low);
  std::memcpy(&high, &v.Maxs(), sizeof high);
  const Lanes a = (low - ray.origin) * ray.inverse;
  const Lanes b = (high - ray.origin) * ray.inverse;
  // Where the ray enters and leaves each slab; the fourth lane becomes 0 and the reach, the
  // ray's own ends (whatever a box holds there).
  Lanes enter = Lanes(Bits(a < b ? a : b) & kAxes);
  Lanes leave = Lanes((Bits(b < a ? a : b) & kAxes) | limit);
  // The latest entry and the earliest exit, across the lanes.
  enter = Larger(enter, Shuffled<2, 3, 0, 1>(enter));
  enter = Larger(enter, Shuffled<1, 0, 3, 2>(enter));
  leave = Smaller(leave, Shuffled<2, 3, 0, 1>(leave));
  leave = Smaller(leave, Shuffled<1, 0, 3, 2>(leave));
  return enter[0] <= leave[0];
}

}  // namespace grel
