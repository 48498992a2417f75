#pragma once
// The application: settings, registration, the first scene and the frame loop, headless or in
// a window.
#include <functional>

#include "app/CommandLine.h"

namespace grel {

class App {
 public:
  explicit App(CommandLine options) : options_(std::move(options)) {}
  // Returns the process exit code.
  int Run();
  // Keeps a window's frames to this clock (seconds, only ever rising) instead of the real one,
  // offscreen as well: how the catch-up is seen at work without a slow machine.
  void PaceWith(std::function<double()> seconds) { pace_ = std::move(seconds); }

 private:
  CommandLine options_;
  std::function<double()> pace_;
};

}  // namespace grel
