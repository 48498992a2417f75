// The tile world's settings record (XML/patternSettings).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tileworld/PatternSettingsContainer.h"

using namespace grel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PatternSettingsContainer record;
  std::string error;
  if (PatternSettingsContainer::FromXml(std::string_view(reinterpret_cast<const char*>(data), size), record, error)) {
    // What loads is in range: every board formula multiplies or divides by these, and a record
    // without a cell size is refused.
    using C = PatternSettingsContainer;
    const bool sound = (record.gridX == 0 || (record.gridX >= 1 && record.gridX <= C::kMaxGridX)) &&
                       record.tiledSize > 0 && record.tiledSize <= C::kMaxTiledSize &&
                       record.playerYOffset >= -C::kMaxPlayerYOffset && record.playerYOffset <= C::kMaxPlayerYOffset;
    if (!sound) __builtin_trap();
  } else if (error.rfind("line ", 0) != 0 && error.rfind("unknown position", 0) != 0) {
    __builtin_trap();  // every refusal names its place
  }
  return 0;
}
