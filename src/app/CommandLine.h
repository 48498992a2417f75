#pragma once
// The command line of grel-arcade.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Screen.h"

namespace grel {

struct CommandLine {
  std::string scene;           // first scene; empty: the first of the build list
  bool headless = false;       // no window, no sound, a virtual screen
  int screenWidth = 1280, screenHeight = 720;
  ScreenInsets safeInsets;  // --safe-area: pixels covered at each edge
  long long frames = -1;       // stop after this many frames (exit 0); -1: run until quit
  std::optional<double> frameTime;  // fixed frame time in seconds; headless default 1/60
  std::optional<std::uint64_t> seed;
  std::optional<std::string> dataDir;
  std::optional<std::string> resourceDir;
  std::string logLevel = "info";
  std::optional<std::string> screenshot;
  std::optional<std::string> recordFile;
  std::optional<std::string> inputFile;
  std::optional<std::string> pattern;  // a pattern file for the PatternPreview scene
  std::optional<std::string> frameTimesFile;  // --frame-times: what each frame cost, a line a frame
  std::optional<double> dieAfter;      // seconds into each scene to end its run (demos)
  bool help = false;

  // Parses argv; false with `error` set for an unknown option or a bad value.
  static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
  static const char* Usage();
};

}  // namespace grel
