#include "app/SessionTiming.h"

#include "platform/core/Random.h"

namespace grel {

SessionTiming SessionTiming::Choose(const CommandLine& options, const InputRecording* replayed, bool window) {
  SessionTiming timing;
  timing.seed = options.seed                      ? *options.seed
                : replayed && replayed->seed      ? *replayed->seed
                                                  : Random::kDefaultSeed;
  if (options.frameTime) timing.frameSeconds = *options.frameTime;
  else if (replayed && replayed->frameTime) timing.frameSeconds = *replayed->frameTime;
  (void)window;  // a window runs fixed frames as well, as many as real time calls for
  return timing;
}

}  // namespace grel
