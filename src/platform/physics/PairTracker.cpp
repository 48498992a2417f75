/*
 * Keeps the last step's touching pairs as sorted 64-bit keys, so new pairs come from one set
 * difference and lookups from a binary search.
 */
#include "platform/physics/PairTracker.h"

#include <algorithm>
#include <iterator>

namespace grel {

std::uint64_t PairTracker::Key(int a, int b) {
  // Ordering the slots gives both orders one key: (5, 2) and (2, 5) become 0x0000000200000005.
  if (a > b) std::swap(a, b);
  return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
}

std::vector<std::uint64_t> PairTracker::Update(std::vector<std::uint64_t> now) {
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  std::vector<std::uint64_t> begun;
  std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(), std::back_inserter(begun));
  touching_ = std::move(now);
  return begun;
}

// Erasing keeps the remaining keys sorted, as Update and Touching require.
void PairTracker::Forget(int slot) {
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                 [slot](std::uint64_t k) { return First(k) == slot || Second(k) == slot; }),
                  touching_.end());
}

bool PairTracker::Touching(int a, int b) const {
  return std::binary_search(touching_.begin(), touching_.end(), Key(a, b));
}

}  // namespace grel
