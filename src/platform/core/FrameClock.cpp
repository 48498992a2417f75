/*
 * Takes time from SDL's performance counter and sleeps through SDL_Delay, which Emscripten builds
 * skip.
 */
#include "platform/core/FrameClock.h"

#include <SDL.h>

namespace grel {

double FrameClock::Seconds() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void FrameClock::Sleep(double seconds) {
  if (DrivenByHost() || seconds <= 0.0) return;
  // The cast drops fractions: 0.0167 s waits 16 ms.
  SDL_Delay(Uint32(seconds * 1000.0));
}

bool FrameClock::DrivenByHost() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

}  // namespace grel
