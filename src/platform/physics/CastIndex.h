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
  // Four floats in one register: the slab test handles the three axes at once (the fourth lane
  // is ignored).
  using Lanes = float __attribute__((vector_size(16)));
  // A ray as the slab test wants it: the inverse of the direction per axis, never infinite, so
  // that a ray running along a face gives no NaN.
  struct Ray {
    Lanes origin, inverse;
  };
  static bool Crosses(const btDbvtVolume& v, const Ray& ray, float reach);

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
  for (const btDbvt* tree : {&standing_, &riding_}) {
    if (!tree->m_root || !Crosses(tree->m_root->volume, ray, reach)) continue;
    int depth = 0;
    stack[depth++] = tree->m_root;
    while (depth > 0) {
      const btDbvtNode* node = stack[--depth];
      if (node->isleaf()) {
        reach = visit(int(reinterpret_cast<std::intptr_t>(node->data)), reach);
        continue;
      }
      // Children are tested before they are stacked, so a leaf met has crossed its own test.
      // Whether a ray crosses a box is a coin toss to the processor: the children go on the
      // stack without a branch, which saves far more than the stores cost.
      const btDbvtNode* first = node->childs[0];
      const btDbvtNode* second = node->childs[1];
      const bool crossesFirst = Crosses(first->volume, ray, reach);
      const bool crossesSecond = Crosses(second->volume, ray, reach);
      stack[depth] = first;
      depth += crossesFirst;
      stack[depth] = second;
      depth += crossesSecond;
    }
  }
}

inline bool CastIndex::Crosses(const btDbvtVolume& v, const Ray& ray, float reach) {
  // Some forty of these run in a cast.
  Lanes low, high;
  std::memcpy(&low, &v.Mins(), sizeof low);
  std::memcpy(&high, &v.Maxs(), sizeof high);
  const Lanes a = (low - ray.origin) * ray.inverse;
  const Lanes b = (high - ray.origin) * ray.inverse;
  // Written so that each maps to one vector min or max.
  const Lanes nearT = a < b ? a : b;
  const Lanes farT = b < a ? a : b;
  const float enter = std::max(std::max(nearT[0], nearT[1]), std::max(nearT[2], 0.0f));
  const float leave = std::min(std::min(farT[0], farT[1]), std::min(farT[2], reach));
  return enter <= leave;
}

}  // namespace grel
