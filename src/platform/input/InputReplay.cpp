/*
 * Plays a parsed recording back as an input source. A counter advances by one on each CollectFrame
 * call and selects the recorded frame to append, so the caller must ask exactly once per frame to
 * stay in step.
 */
#include "platform/input/InputReplay.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace grel {

InputReplay::InputReplay(InputRecording recording) : recording_(std::move(recording)) {}

std::unique_ptr<InputReplay> InputReplay::Load(const std::filesystem::path& path) {
  std::optional<InputRecording> recording = InputRecording::Load(path);
  if (!recording) return nullptr;
  return std::make_unique<InputReplay>(std::move(*recording));
}

void InputReplay::CollectFrame(std::vector<InputEvent>& out) {
  // Counts up even when the frame has no events, so gaps in the recording last as long as they
  // did.
  const std::uint64_t frame = frame_++;
  const auto it = recording_.frames.find(frame);
  if (it == recording_.frames.end()) return;
  const int w = Input::ScreenWidth(), h = Input::ScreenHeight();
  const bool sameScreen = w == recording_.screenWidth && h == recording_.screenHeight;
  // Warns once, on the first frame that has events.
  if (!sameScreen && frame == recording_.frames.begin()->first)
    Log::Warning("Input replay: recorded on " + std::to_string(recording_.screenWidth) + " x " +
                 std::to_string(recording_.screenHeight) + ", scaled to " + std::to_string(w) + " x " +
                 std::to_string(h));
  // Recorded at 1280 x 720 and played at 1920 x 1080, the scale is 1.5, so (640, 360) becomes
  // (960, 540).
  const Vec2 scale(float(w) / float(recording_.screenWidth), float(h) / float(recording_.screenHeight));
  // Works on a copy, so the stored recording stays unscaled.
  for (InputEvent e : it->second) {
    if (!sameScreen) e.position *= scale;
    out.push_back(e);
  }
}

bool InputReplay::Finished() const {
  // frame_ is the next frame to feed: with a last event on frame 31, this turns true once frame_
  // is 32.
  return recording_.frames.empty() || frame_ > recording_.frames.rbegin()->first;
}

}  // namespace grel
