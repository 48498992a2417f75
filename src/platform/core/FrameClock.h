#pragma once
// The wall clock of the frame loop, in one place: seconds since an arbitrary start, and a
// sleep. In a browser the page drives the frames (one call per display refresh) and the
// program must never block, so there is no sleep there and no pacing of its own.
namespace grel {

struct FrameClock {
  static double Seconds();
  // Blocks for about `seconds`; does nothing where the host drives the frames.
  static void Sleep(double seconds);
  // Whether the host calls each frame itself (a browser) rather than the program looping.
  static bool DrivenByHost();
};

}  // namespace grel
