#pragma once
// Which pairs of colliders touched at the end of the last physics step, so that only beginnings
// are reported. Pairs are unordered and named by the colliders' slot numbers.
#include <cstdint>
#include <vector>

namespace grel {

class PairTracker {
 public:
  static std::uint64_t Key(int a, int b);
  static int First(std::uint64_t key) { return int(key >> 32); }
  static int Second(std::uint64_t key) { return int(key & 0xFFFFFFFFu); }

  // Replaces the touching set by `now` (any order, duplicates allowed) and returns, sorted, the
  // pairs of `now` that did not touch before.
  std::vector<std::uint64_t> Update(std::vector<std::uint64_t> now);
  // A collider left the world: its pairs end, and coming back is a new beginning.
  void Forget(int slot);
  bool Touching(int a, int b) const;

 private:
  std::vector<std::uint64_t> touching_;  // sorted
};

}  // namespace grel
