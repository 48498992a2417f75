// The persistent store's file: whatever it holds, what is kept writes back to a sound file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/StoreFile.h"

using namespace grel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const StoreContents read = StoreFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.values.size() > StoreFile::kMaxEntries) __builtin_trap();
  (void)read.Summary();
  const std::string written = StoreFile::Write(read.values);
  const StoreContents again = StoreFile::Parse(written);
  if (again.Damaged() || again.values != read.values) __builtin_trap();
  return 0;
}
