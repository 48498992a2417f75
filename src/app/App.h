#pragma once
// The application: settings, registration, the first scene and the frame loop, headless or in
// a window.
#include "app/CommandLine.h"

namespace grel {

class App {
 public:
  explicit App(CommandLine options) : options_(std::move(options)) {}
  // Returns the process exit code.
  int Run();

 private:
  CommandLine options_;
};

}  // namespace grel
