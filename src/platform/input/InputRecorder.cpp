/*
 * Counts the frames it collects and uses that count both to number the event lines and, in Finish,
 * as the session's length. The stream's own state decides whether anything more is written.
 */
#include "platform/input/InputRecorder.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"

namespace grel {

InputRecorder::InputRecorder(InputSource& inner, const std::filesystem::path& path, std::uint64_t seed,
                             double frameTime, const std::string& scene)
    : inner_(inner), path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) {
    Log::Error("Input recording '" + path.string() + "': cannot be written");
    return;
  }
  out_ << InputRecording::HeaderLine(Input::ScreenWidth(), Input::ScreenHeight(), seed, frameTime, scene) << '\n';
  out_.flush();
  if (!out_) Log::Error("Input recording '" + path.string() + "': cannot be written");
}

InputRecorder::~InputRecorder() { Finish(); }

bool InputRecorder::Finish() {
  if (finished_) return IsRecording();
  // Set before writing, so the destructor adds no second end line after an explicit Finish.
  finished_ = true;
  if (!IsRecording()) return false;
  out_ << InputRecording::EndLine(frame_) << '\n';
  out_.flush();
  if (!out_) Log::Error("Input recording '" + path_.string() + "': writing its end failed");
  return IsRecording();
}

void InputRecorder::CollectFrame(std::vector<InputEvent>& out) {
  // The caller's vector may already hold events; only those past this index came from the inner
  // source.
  const std::size_t first = out.size();
  inner_.CollectFrame(out);
  if (finished_) return;
  if (IsRecording() && out.size() > first) {
    for (std::size_t i = first; i < out.size(); ++i)
      out_ << InputRecording::EventLine(frame_, out[i]) << '\n';
    out_.flush();
    if (!out_) Log::Error("Input recording '" + path_.string() + "': writing failed; recording stopped");
  }
  // Quiet frames count too: after frames 0 to 9 the end line reads "end 10".
  ++frame_;
}

}  // namespace grel
