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
  if (std::fabs(low.x) < kGridReach && std::fabs(low.z) < kGridReach && std::fabs(high.x) < kGridReach &&
      std::fabs(high.z) < kGridReach) {
    // A riding entry still inside its loose bounds stays as it is listed.
    if (riding && e.inGrid && e.riding && e.volume.Contain(volume)) return;
    if (riding) volume.Expand(btVector3(kLooseness, kLooseness, kLooseness));
    // Listed in every square its bounds touch, edges included, so that a ray along a line
    // between squares finds it from either side.
    const btVector3& lo = volume.Mins();
    const btVector3& hi = volume.Maxs();
    const Square first{SquareOf(lo.x()), SquareOf(lo.z())}, last{SquareOf(hi.x()), SquareOf(hi.z())};
    if (last.x - first.x < kGridSpan && last.z - first.z < kGridSpan) {
      if (e.leaf) Remove(id);
      e.volume = volume;
      e.riding = riding;
      if (e.inGrid && e.low.x == first.x && e.low.z == first.z && e.high.x == last.x && e.high.z == last.z) return;
      Unlist(id);
      for (int x = first.x; x <= last.x; ++x)
        for (int z = first.z; z <= last.z; ++z) grid_[Key(x, z)].push_back(id);
      e.inGrid = true;
      e.low = first;
      e.high = last;
      if (gridLow_.x > gridHigh_.x) {
        gridLow_ = first;
        gridHigh_ = last;
      } else {
        gridLow_ = {std::min(gridLow_.x, first.x), std::min(gridLow_.z, first.z)};
        gridHigh_ = {std::max(gridHigh_.x, last.x), std::max(gridHigh_.z, last.z)};
      }
      return;
    }
  }
  Unlist(id);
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
  if (id >= int(entries_.size())) return;
  Unlist(id);
  Entry& e = entries_[id];
  if (!e.leaf) return;
  (e.riding ? riding_ : standing_).remove(e.leaf);
  e.leaf = nullptr;
}

void CastIndex::Unlist(int id) {
  Entry& e = entries_[id];
  if (!e.inGrid) return;
  for (int x = e.low.x; x <= e.high.x; ++x)
    for (int z = e.low.z; z <= e.high.z; ++z) {
      const auto square = grid_.find(Key(x, z));
      if (square == grid_.end()) continue;
      std::vector<int>& ids = square->second;
      const auto at = std::find(ids.begin(), ids.end(), id);
      if (at != ids.end()) {
        *at = ids.back();
        ids.pop_back();
      }
      if (ids.empty()) grid_.erase(square);
    }
  e.inGrid = false;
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
