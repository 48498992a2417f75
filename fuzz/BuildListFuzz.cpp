// The build list of scenes (Scenes/build.yaml).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/data/SceneFile.h"

using namespace grel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static's initialiser runs on the first input only; the comma operator drops SetEcho's
  // result and yields true.
  static const bool quiet = (Log::SetEcho(false), true);
  (void)quiet;
  SceneFile::ParseBuildList(std::string_view(reinterpret_cast<const char*>(data), size), "build.yaml");
  // Clears per-input log state before the next input.
  Log::ClearCapture();
  return 0;
}
