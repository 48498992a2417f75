#pragma once
// Where casts look for colliders: loose bounds in Bullet's box trees, one tree for colliders that
// stand still and one for those that ride bodies. It is kept apart from the broadphase that finds
// pairs, which is brought up to date only at a physics step: a collider moved between steps is
// brought up to date here alone, and that costs a tree update only when it leaves its loose bounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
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
  // Riding entries get loose bounds, so that small moves cost nothing.
  void Place(int id, const Vec3& min, const Vec3& max, bool riding);
  void Remove(int id);

  // Calls visit(id, reach) for each entry whose bounds the ray origin + direction x t crosses for
  // t in [0, reach]; visit returns the reach from then on (a hit shortens the ray). Some entries
  // met are near misses: visit decides.
  template <class Visit>
  void Walk(const Vec3& origin, const Vec3& direction, float reach, Visit&& visit);

  // Once per physics step: keeps the trees shallow after entries came and moved.
  void Tidy();

 private:
  struct Entry {
    btDbvtNode* leaf = nullptr;  // null: not in
    bool riding = false;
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

  btDbvt standing_, riding_;
  std::vector<Entry> entries_;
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
