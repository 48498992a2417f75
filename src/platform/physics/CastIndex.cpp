#include "platform/physics/CastIndex.h"

#include <algorithm>
#include <cmath>

namespace grel {
namespace {
// How far (world units) a riding entry's bounds reach past its box: a character's move of a few
// frames stays inside, while rays passing by seldom meet the extra room.
constexpr float kLooseness = 0.25f;
// The hair every entry's bounds get beyond its box: a part of its size, and a part of its distance
// from the origin (where rounding grows).
constexpr float kHair = 1e-4f, kFarHair = 1e-6f;
}  // namespace

void CastIndex::Place(int id, const Vec3& min, const Vec3& max, bool riding) {
  if (int(entries_.size()) <= id) entries_.resize(id + 1);
  Entry& e = entries_[id];
  // A hair wider than asked, so that rounding never loses a box that a ray only grazes: the exact
  // test on the box decides.
  const float hair = kHair * ((max.x - min.x) + (max.y - min.y) + (max.z - min.z)) +
                     kFarHair * (std::fabs(min.x) + std::fabs(min.y) + std::fabs(min.z));
  const Vec3 low = min - hair, high = max + hair;
  btDbvtVolume volume = btDbvtVolume::FromMM(btVector3(low.x, low.y, low.z), btVector3(high.x, high.y, high.z));
  if (e.leaf && e.riding != riding) Remove(id);
  if (!e.leaf) {
    if (riding) volume.Expand(btVector3(kLooseness, kLooseness, kLooseness));
    e.leaf = (riding ? riding_ : standing_).insert(volume, reinterpret_cast<void*>(std::intptr_t(id)));
    e.riding = riding;
    // A tree is at most as deep as it has leaves; the walk stacks at most one node per level
    // besides the one it stands on, and writes one past the top.
    const std::size_t deepest = std::size_t(standing_.m_leaves + riding_.m_leaves) + 2;
    if (stack_.size() < deepest) stack_.resize(deepest);
  } else if (riding) {
    riding_.update(e.leaf, volume, kLooseness);  // nothing when still inside
  } else {
    // Standing bounds stay tight: rays cross the standing tree far more often than it changes.
    if (e.leaf->volume.Mins() == volume.Mins() && e.leaf->volume.Maxs() == volume.Maxs()) return;
    standing_.update(e.leaf, volume);
  }
  if (!riding) {
    ++standingChanges_;
    standingMoved_ = true;
  }
}

void CastIndex::Remove(int id) {
  if (id >= int(entries_.size()) || !entries_[id].leaf) return;
  Entry& e = entries_[id];
  (e.riding ? riding_ : standing_).remove(e.leaf);
  e.leaf = nullptr;
}

void CastIndex::Tidy() {
  // A board laid out cell by cell grows the standing tree into long chains; once many came and
  // none moved for a while (so that all have settled), it is rebuilt balanced.
  quietSteps_ = standingMoved_ ? 0 : quietSteps_ + 1;
  standingMoved_ = false;
  if (standingChanges_ >= std::max(64, standing_.m_leaves / 2) && quietSteps_ >= 2) {
    standing_.optimizeTopDown(8);
    standingChanges_ = 0;
  }
  riding_.optimizeIncremental(1);
}

}  // namespace grel
