/*
 * Turns input events into lines of text and reads them back. Load checks the file's size and hands
 * its text to Parse, which splits each line into fields, takes the header first and passes event
 * lines to ParseEvent. Frames may not go backwards, and the first fault refuses the whole
 * recording with its line number. The writing functions and the parser share one set of words and
 * field orders, so a change to one side needs the same change on the other.
 */
#include "platform/input/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/CharConv.h"
#include "platform/core/Log.h"
#include "platform/data/LoadError.h"

namespace grel {
namespace {

std::string FormatFloat(float v) {
  char buffer[64];
  // Shortest text that reads back to the same float, so a replay is exact.
  const auto result = ToChars(buffer, buffer + sizeof buffer, v);
  std::string s(buffer, result.ptr);
  // Whole numbers get a fraction, so 640 is written as "640.0"; text with an exponent stays as it
  // is.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// The same conversion for a double, without the added ".0": one second is written as "1".
std::string FormatSeconds(double v) {
  char buffer[64];
  const auto result = ToChars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// Splits at runs of blanks and tabs, so extra ones yield no empty fields and a blank line yields
// an empty list. The views point into the caller's text and are good only as long as it is.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

template <class T>
bool ReadNumber(std::string_view text, T& out) {
  const auto result = FromChars(text.data(), text.data() + text.size(), out);
  // The number must use up the whole field: "12x" stops at the x and is refused.
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Infinity and NaN are refused even where the conversion can read them.
bool ReadCoordinate(std::string_view text, float& out) { return ReadNumber(text, out) && std::isfinite(out); }

struct Failure {
  std::string what;
};

// One event line (already split); throws nothing, reports through `failure`.
std::optional<InputEvent> ParseEvent(const std::vector<std::string_view>& f, std::uint64_t& frame,
                                     Failure& failure) {
  // Four fields are the least any event has, which lets the branches below read f[2] and f[3]
  // without checking again.
  if (f.size() < 4 || f[0] != "frame") {
    failure.what = "expected 'frame <n> touch|gesture|key|focus ...'";
    return std::nullopt;
  }
  if (!ReadNumber(f[1], frame)) {
    failure.what = "bad frame number " + QuotedValue(f[1], '\'');
    return std::nullopt;
  }
  if (f[2] == "focus") {
    if (f.size() != 4 || (f[3] != "lost" && f[3] != "gained")) {
      failure.what = "expected 'focus lost|gained'";
      return std::nullopt;
    }
    return InputEvent::Focus(f[3] == "gained");
  }
  if (f[2] == "key") {
    Key key;
    if (!ParseKeyName(f[3], key)) {
      failure.what = "unknown key " + QuotedValue(f[3], '\'');
      return std::nullopt;
    }
    if (f.size() != 5 || (f[4] != "down" && f[4] != "up")) {
      failure.what = "expected 'key <name> down|up'";
      return std::nullopt;
    }
    return f[4] == "down" ? InputEvent::Pressed(key) : InputEvent::Released(key);
  }
  if (f[2] != "touch" && f[2] != "gesture") {
    failure.what = "unknown input " + QuotedValue(f[2], '\'');
    return std::nullopt;
  }
  // The word alone carries the synthetic flag, so a replayed gesture is still kept from the
  // pointer filter.
  const bool synthetic = f[2] == "gesture";
  int finger = 0;
  if (!ReadNumber(f[3], finger) || finger < 0) {
    failure.what = "bad finger " + QuotedValue(f[3], '\'');
    return std::nullopt;
  }
  // A canceled touch has no position, so it is complete at five fields and gets the zero position
  // from Cancel.
  if (f.size() == 5 && f[4] == "canceled") return InputEvent::Cancel(finger, synthetic);
  if (f.size() < 5 || (f[4] != "began" && f[4] != "moved" && f[4] != "ended")) {
    failure.what = "expected a phase: began, moved, ended or canceled";
    return std::nullopt;
  }
  Vec2 at;
  // The count is tested first; f[5] and f[6] are read only once they are known to exist.
  if (f.size() != 7 || !ReadCoordinate(f[5], at.x) || !ReadCoordinate(f[6], at.y)) {
    failure.what = "expected '" + std::string(f[4]) + " <x> <y>' with two finite numbers";
    return std::nullopt;
  }
  if (f[4] == "began") return InputEvent::Down(finger, at, synthetic);
  if (f[4] == "moved") return InputEvent::Move(finger, at, synthetic);
  return InputEvent::Up(finger, at, synthetic);
}

// Serves key and focus events as well as touches. The words must stay those ParseEvent compares
// against.
const char* TouchWord(InputEvent::Kind kind) {
  switch (kind) {
    case InputEvent::Kind::TouchDown:
      return "began";
    case InputEvent::Kind::TouchMove:
      return "moved";
    case InputEvent::Kind::TouchUp:
      return "ended";
    case InputEvent::Kind::TouchCancel:
      return "canceled";
    case InputEvent::Kind::KeyDown:
      return "down";
    case InputEvent::Kind::KeyUp:
      return "up";
    case InputEvent::Kind::FocusLost:
      return "lost";
    case InputEvent::Kind::FocusGained:
      return "gained";
  }
  return "?";
}

}  // namespace

std::string InputRecording::HeaderLine(int width, int height) {
  return "grel-input version 1 screen " + std::to_string(width) + " " + std::to_string(height);
}

std::string InputRecording::HeaderLine(int width, int height, std::uint64_t seed, double frameTime) {
  return "grel-input version 2 screen " + std::to_string(width) + " " + std::to_string(height) + " seed " +
         std::to_string(seed) + " frame-time " + FormatSeconds(frameTime);
}

// The scene goes in as given and must pass IsSceneName, or Parse will refuse the header. This form
// follows kVersion, while the two shorter ones have their version fixed in the text.
std::string InputRecording::HeaderLine(int width, int height, std::uint64_t seed, double frameTime,
                                       const std::string& scene) {
  return "grel-input version " + std::to_string(kVersion) + " screen " + std::to_string(width) + " " +
         std::to_string(height) + " seed " + std::to_string(seed) + " frame-time " + FormatSeconds(frameTime) +
         " scene " + scene;
}

std::string InputRecording::EndLine(std::uint64_t frames) { return "end " + std::to_string(frames); }

// Permits no blanks, so a name stays one field of the header. The ranges are spelled out, which
// keeps the answer independent of the locale.
bool InputRecording::IsSceneName(std::string_view name) {
  if (name.empty() || name.size() > kMaxSceneName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// A stated length wins, since it also covers quiet frames after the last input. Without one the
// highest frame number decides: last input in frame 41 gives 42 frames, as they count from 0.
std::uint64_t InputRecording::FramesToReplay() const {
  if (length) return *length;
  return frames.empty() ? 0 : frames.rbegin()->first + 1;
}

// A touch of finger 0 in frame 12 gives "frame 12 touch 0 began 640.0 360.0"; a key line has the
// key's name and "down" or "up" instead.
std::string InputRecording::EventLine(std::uint64_t frame, const InputEvent& e) {
  std::string line = "frame " + std::to_string(frame) + " ";
  if (e.IsFocus()) return line + "focus " + TouchWord(e.kind);
  if (!e.IsTouch()) return line + "key " + KeyName(e.key) + " " + TouchWord(e.kind);
  line += e.synthetic ? "gesture " : "touch ";
  line += std::to_string(e.fingerId) + " " + TouchWord(e.kind);
  if (e.kind != InputEvent::Kind::TouchCancel)
    line += " " + FormatFloat(e.position.x) + " " + FormatFloat(e.position.y);
  return line;
}

// The header is the fullest one the set fields allow. The end line needs a scene as well as a
// length, because Parse knows "end" only from version 3 on.
std::string InputRecording::ToText() const {
  std::string text = seed && frameTime && scene ? HeaderLine(screenWidth, screenHeight, *seed, *frameTime, *scene)
                     : seed && frameTime        ? HeaderLine(screenWidth, screenHeight, *seed, *frameTime)
                                                : HeaderLine(screenWidth, screenHeight);
  text += "\n";
  for (const auto& [frame, events] : frames)
    for (const InputEvent& e : events) text += EventLine(frame, e) + "\n";
  if (scene && length) text += EndLine(*length) + "\n";
  return text;
}

std::optional<InputRecording> InputRecording::Parse(std::string_view text, std::string_view sourceName) {
  InputRecording recording;
  bool haveHeader = false;
  int version = 0;
  std::uint64_t lastFrame = 0;
  std::size_t events = 0;
  // Distinct fingers now down, kept only to enforce kMaxFingersDown.
  std::vector<int> fingersDown;
  int lineNumber = 0;
  // Reads lineNumber at the time of the call, so it names the line being parsed.
  auto refuse = [&](const std::string& what) {
    Log::Error("Input recording '" + std::string(sourceName) + "' line " + std::to_string(lineNumber) + ": " +
               what);
    return std::nullopt;
  };

  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // The last line may lack its line break; pos then passes the end of the text and the loop
    // stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Blank and comment lines are counted too, so the numbers match those in a text editor.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto f = Fields(line);
    if (f.empty() || f[0].front() == '#') continue;

    if (!haveHeader) {
      // Indexed by version; the empty entry fills the place of version 0.
      static constexpr const char* kHeaders[] = {
          "", "'grel-input version 1 screen <width> <height>'",
          "'grel-input version 2 screen <width> <height> seed <n> frame-time <seconds>'",
          "'grel-input version 3 screen <width> <height> seed <n> frame-time <seconds> scene <name>'"};
      if (f.size() < 3 || f[0] != "grel-input" || f[1] != "version")
        return refuse(std::string("expected the header ") + kHeaders[kVersion]);
      // The range is settled here, before version is used as an index into kHeaders.
      if (!ReadNumber(f[2], version) || version < 1 || version > kVersion)
        return refuse("unsupported version " + QuotedValue(f[2], '\''));
      // Three fields of name and version plus three for the screen make 6; seed and frame time add
      // two each for 10, the scene two more for 12. The count is compared first, which guards the
      // later indexes.
      const std::size_t fieldCount = version == 1 ? 6 : version == 2 ? 10 : 12;
      if (f.size() != fieldCount || f[3] != "screen" || (version >= 2 && (f[6] != "seed" || f[8] != "frame-time")) ||
          (version >= 3 && f[10] != "scene"))
        return refuse(std::string("expected the header ") + kHeaders[version]);
      if (!ReadNumber(f[4], recording.screenWidth) || !ReadNumber(f[5], recording.screenHeight) ||
          recording.screenWidth <= 0 || recording.screenHeight <= 0)
        return refuse("bad screen size");
      if (version >= 2) {
        std::uint64_t seed = 0;
        double frameTime = 0;
        if (!ReadNumber(f[7], seed)) return refuse("bad seed " + QuotedValue(f[7], '\''));
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!ReadNumber(f[9], frameTime) || !(frameTime > 0 && frameTime <= 1))
          return refuse("bad frame time " + QuotedValue(f[9], '\'') + ": seconds above 0, at most 1");
        recording.seed = seed;
        recording.frameTime = frameTime;
      }
      if (version >= 3) {
        if (!IsSceneName(f[11]))
          return refuse("bad scene name " + QuotedValue(f[11], '\'') + ": letters, digits and '_', at most " +
                        std::to_string(kMaxSceneName));
        recording.scene = std::string(f[11]);
      }
      haveHeader = true;
      continue;
    }

    if (recording.length) return refuse("nothing may follow the end line");
    // In versions 1 and 2 an "end" line falls through to ParseEvent and is refused as not being a
    // frame line.
    if (f[0] == "end" && version >= 3) {
      std::uint64_t length = 0;
      if (f.size() != 2 || !ReadNumber(f[1], length)) return refuse("expected 'end <frames>'");
      if (length > kMaxFrame)
        return refuse("a length of " + std::to_string(length) + " frames is past the last frame a recording may have (" +
                      std::to_string(kMaxFrame) + ")");
      // The length is a count and frames are numbered from 0, so input in frame 9 needs a length
      // of at least 10. Without any input even 0 is accepted.
      if (!recording.frames.empty() && length <= lastFrame)
        return refuse("ends at frame " + std::to_string(length) + " but has input in frame " + std::to_string(lastFrame));
      recording.length = length;
      continue;
    }
    std::uint64_t frame = 0;
    Failure failure;
    const std::optional<InputEvent> event = ParseEvent(f, frame, failure);
    if (!event) return refuse(failure.what);
    // An equal number is fine: several events may share a frame, and they keep their order in the
    // file.
    if (frame < lastFrame)
      return refuse("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
    if (frame > kMaxFrame)
      return refuse("frame " + std::to_string(frame) + " is past the last frame a recording may have (" +
                    std::to_string(kMaxFrame) + ")");
    if (++events > kMaxEvents) return refuse("more than " + std::to_string(kMaxEvents) + " events");
    // Creates the frame's list on first use, so the checks on order, range and total come before
    // it.
    std::vector<InputEvent>& inFrame = recording.frames[frame];
    if (inFrame.size() >= kMaxEventsPerFrame)
      return refuse("more than " + std::to_string(kMaxEventsPerFrame) + " events in frame " + std::to_string(frame));
    if (event->IsTouch()) {
      const auto down = std::find(fingersDown.begin(), fingersDown.end(), event->fingerId);
      // A second "began" for a finger already down takes no new place, and an end for a finger not
      // down changes nothing here. In both cases the event itself is still stored.
      if (event->kind == InputEvent::Kind::TouchDown && down == fingersDown.end()) {
        if (fingersDown.size() >= kMaxFingersDown)
          return refuse("more than " + std::to_string(kMaxFingersDown) + " fingers down at once");
        fingersDown.push_back(event->fingerId);
      } else if ((event->kind == InputEvent::Kind::TouchUp || event->kind == InputEvent::Kind::TouchCancel) &&
                 down != fingersDown.end()) {
        fingersDown.erase(down);
      }
    }
    lastFrame = frame;
    inFrame.push_back(*event);
  }
  if (!haveHeader) {
    lineNumber = std::max(lineNumber, 1);
    return refuse("no header line");
  }
  return recording;
}

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // Checked before anything is read, so an oversized file is never loaded. If the size can't be
  // had, opening the file below decides.
  if (!ec && size > kMaxBytes) {
    Log::Error("Input recording '" + path.string() + "': " + std::to_string(size) + " bytes, more than the " +
               std::to_string(kMaxBytes) + " a recording may have");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Input recording '" + path.string() + "': cannot be read");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The temporary string lives until Parse returns, and the recording holds copies rather than
  // views into it.
  return Parse(text.str(), path.string());
}

}  // namespace grel
