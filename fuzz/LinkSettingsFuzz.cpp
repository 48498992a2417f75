// The web link settings (resources/Settings/links.yaml): any text is read or refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/LinkSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  grel::LinkSettings out;
  std::string error;
  grel::LinkSettings::FromYaml(std::string_view(reinterpret_cast<const char*>(data), size), out, error);
  return 0;
}
