// The sound cache's files: whatever reads as a sound writes back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/audio/SoundCache.h"

using namespace grel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The fingerprint the file claims, so that the rest of the file is read too.
  std::uint64_t fingerprint = 0;
  for (std::size_t i = 0; i < 8 && 8 + i < size; ++i) fingerprint |= std::uint64_t(data[8 + i]) << (8 * i);
  std::string error;
  if (const auto samples = SoundCache::Decode(bytes, fingerprint, error)) {
    if (samples->size() > SoundCache::kMaxSamples || SoundCache::Encode(*samples, fingerprint) != bytes)
      __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // every refusal says why
  }
  return 0;
}
