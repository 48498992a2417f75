#pragma once
// The seed and the frame time a run of the game uses. Every session runs at a fixed frame time
// (default 1/60 s; a window runs as many as real time calls for, LogicFrameClock), so that any run, recorded with --record or
// kept as a mode's best, replays the same with or without a window. A replay runs with the seed
// and frame time its recording keeps, unless --seed or --frame-time say otherwise.
#include <cstdint>
#include <optional>

#include "app/CommandLine.h"
#include "platform/input/InputRecording.h"

namespace grel {

struct SessionTiming {
  static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

  std::uint64_t seed = 0;
  double frameSeconds = kDefaultFrameSeconds;

  // `replayed` is the recording given with --input, if any.
  static SessionTiming Choose(const CommandLine& options, const InputRecording* replayed, bool window);
};

}  // namespace grel
