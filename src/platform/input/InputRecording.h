#pragma once
// A session's input as text, written with --record FILE and replayed with --input FILE.
// Replaying feeds the input system the same events on the same frames, and the header keeps the
// seed and the fixed frame time the session ran with, so a replay plays out the same way with
// or without a window.
//
// Format (UTF-8 text, one item per line, fields separated by spaces):
//   grel-input version 3 screen <width> <height> seed <n> frame-time <seconds> scene <name>
//                                                     first line: format version, screen pixels,
//                                                     the random seed (a whole number >= 0), the
//                                                     frame time (above 0, at most 1) and the scene
//                                                     the session started in (letters, digits and
//                                                     '_', at most 64); a version 2 header ends
//                                                     after the frame time, a version 1 header
//                                                     after the screen
//   frame <n> touch <finger> began <x> <y>            a finger (or the mouse, finger 0) put down
//   frame <n> touch <finger> moved <x> <y>
//   frame <n> touch <finger> ended <x> <y>
//   frame <n> touch <finger> canceled
//   frame <n> gesture <finger> began|moved|ended <x> <y>   a touch made from a key or game pad
//   frame <n> gesture <finger> canceled                    (never claimed by the interface)
//   frame <n> key <name> down|up                      names: escape, space, enter, backspace,
//                                                     up, down, left, right, w, a, s, d, p, f11
//   frame <n> focus lost|gained                       the window lost or got back the focus
//   end <frames>                                      version 3: the session's length in frames,
//                                                     the last line; every event frame is below it
// <n> counts the frames the input was read in, from 0; only frames with input have lines,
// a frame's events are in the order they happened, and frame numbers never go down.
// A version 3 recording replays alone: its scene opens and the replay stops at its end. One that
// lacks the end line (its session ended badly) is read and ends after its last input; earlier
// versions need the scene and the length from the command line.
// Positions are pixels from the bottom-left corner of the header's screen (a replay on a
// different screen size scales them). Fingers are whole numbers >= 0. Blank lines and lines
// starting with '#' are ignored. Example:
//   grel-input version 3 screen 1280 720 seed 7 frame-time 0.016666666666666666 scene Game1
//   frame 12 touch 0 began 640.0 360.0
//   frame 13 touch 0 moved 700.5 360.0
//   frame 14 touch 0 ended 700.5 360.0
//   frame 30 key escape down
//   frame 31 key escape up
//   end 600
// A file that breaks any of these rules is refused as a whole, with an error naming its line; so is
// one past the limits below, which a recording of real play never reaches and which keep a replay
// from running for days or slowing to a crawl (every finger down is looked at each frame).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace grel {

class InputRecording {
 public:
  static constexpr int kVersion = 3;

  int screenWidth = 1280, screenHeight = 720;
  // What the session ran with (version 2 on); a version 1 recording has neither.
  std::optional<std::uint64_t> seed;
  std::optional<double> frameTime;
  // Version 3 on: the first scene, and the length in frames when the end line was written.
  std::optional<std::string> scene;
  std::optional<std::uint64_t> length;
  std::map<std::uint64_t, std::vector<InputEvent>> frames;  // frame number -> its events

  // Null, with one logged error naming `sourceName` and the line, when the text is malformed.
  static std::optional<InputRecording> Parse(std::string_view text, std::string_view sourceName);
  static std::optional<InputRecording> Load(const std::filesystem::path& path);

  static std::string HeaderLine(int width, int height, std::uint64_t seed, double frameTime,
                                const std::string& scene);
  static std::string HeaderLine(int width, int height, std::uint64_t seed, double frameTime);  // version 2
  static std::string HeaderLine(int width, int height);  // version 1
  static std::string EventLine(std::uint64_t frame, const InputEvent& event);
  static std::string EndLine(std::uint64_t frames);
  // Whether `name` may stand in a header as a scene (letters, digits, '_'; 1 to kMaxSceneName).
  static bool IsSceneName(std::string_view name);
  // The frames a replay of it runs: its length, else up to its last input (0 when it has none).
  std::uint64_t FramesToReplay() const;
  std::string ToText() const;

  // What a recording may hold (see the header comment).
  static constexpr std::uintmax_t kMaxBytes = 64u << 20;  // the file
  static constexpr std::size_t kMaxEvents = 1000000;      // in the whole recording
  static constexpr std::size_t kMaxEventsPerFrame = 1000;
  static constexpr std::uint64_t kMaxFrame = 100000000;   // 19 days at 60 frames a second
  static constexpr std::size_t kMaxFingersDown = 32;      // at once
  static constexpr std::size_t kMaxSceneName = 64;
};

}  // namespace grel
