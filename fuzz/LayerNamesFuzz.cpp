// The layer names of the project settings (ProjectSettings/layers.yaml).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/physics/LayerNames.h"

using namespace grel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Echo is switched off once, while the static is initialised on the first input.
  static const bool quiet = (Log::SetEcho(false), true);
  (void)quiet;
  // The result is ignored, since both reading and refusing are acceptable here.
  ParseLayerNames(std::string_view(reinterpret_cast<const char*>(data), size), "layers.yaml");
  Log::ClearCapture();
  return 0;
}
