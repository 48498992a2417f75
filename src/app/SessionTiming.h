#pragma once
// The seed and the frame time a run of the game uses. A replay runs with the seed and frame time
// its recording keeps, unless --seed or --frame-time say otherwise, and always at a fixed frame
// time, so that it plays the same with or without a window. A recorded session runs at a fixed
// frame time too (default 1/60 s), so that its replay can match it.
#include <cstdint>
#include <optional>

#include "app/CommandLine.h"
#include "platform/input/InputRecording.h"

namespace grel {

struct SessionTiming {
  static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

  std::uint64_t seed = 0;
  double frameSeconds = kDefaultFrameSeconds;
  bool realTime = false;  // frames take the time that passed (a window, nothing fixed)

  // `replayed` is the recording given with --input, if any.
  static SessionTiming Choose(const CommandLine& options, const InputRecording* replayed, bool window);
};

}  // namespace grel
