/*
 * Wraps an input source and writes a line for each event that it delivers, after a header written
 * on construction. A failed write ends the recording but not the input.
 */
#include "platform/input/InputRecorder.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"

namespace grel {

InputRecorder::InputRecorder(InputSource& inner, const std::filesystem::path& path, std::uint64_t seed,
                             double frameTime)
    : inner_(inner), path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) {
    Log::Error("Input recording '" + path.string() + "': cannot be written");
    return;
  }
  out_ << InputRecording::HeaderLine(Input::ScreenWidth(), Input::ScreenHeight(), seed, frameTime) << '\n';
  out_.flush();
  if (!out_) Log::Error("Input recording '" + path.string() + "': cannot be written");
}

void InputRecorder::CollectFrame(std::vector<InputEvent>& out) {
  // `out` may already hold events from elsewhere; only those added by inner_ are recorded.
  const std::size_t first = out.size();
  inner_.CollectFrame(out);
  if (IsRecording() && out.size() > first) {
    for (std::size_t i = first; i < out.size(); ++i)
      out_ << InputRecording::EventLine(frame_, out[i]) << '\n';
    out_.flush();
    if (!out_) Log::Error("Input recording '" + path_.string() + "': writing failed; recording stopped");
  }
  // Counts frames without events too, so the numbers written keep the gaps between events.
  ++frame_;
}

}  // namespace grel
