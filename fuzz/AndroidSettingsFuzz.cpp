// Fuzz target: the Android settings record reader, over any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "android/AndroidSettingsContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  grel::AndroidSettingsContainer out;
  std::string error;
  grel::AndroidSettingsContainer::FromXml(std::string_view(reinterpret_cast<const char*>(data), size), out, error);
  return 0;
}
