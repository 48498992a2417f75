// Input recordings (--input FILE): whatever reads writes back to the same recording.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/input/InputRecording.h"

using namespace grel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Runs once per process, on the first input, so the echo is off before anything is parsed.
  static const bool quiet = (Log::SetEcho(false), true);
  (void)quiet;
  const auto read = InputRecording::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  if (read) {
    const auto again = InputRecording::Parse(read->ToText(), "written.txt");
    // `!again` is tested first: text that fails to parse back traps without the empty result being
    // dereferenced.
    if (!again || again->frames != read->frames || again->screenWidth != read->screenWidth ||
        again->screenHeight != read->screenHeight || again->seed != read->seed || again->frameTime != read->frameTime ||
        again->scene != read->scene || again->length != read->length)
      __builtin_trap();
  }
  // Refused input gets here too, so captured lines don't carry over between the many inputs of one
  // process.
  Log::ClearCapture();
  return 0;
}
