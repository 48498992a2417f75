#pragma once
// Passes another source's input through unchanged and writes it to a file as it goes (format
// in InputRecording.h). Each frame's lines are flushed at once, so a session that ends badly
// still leaves its input behind. The header takes Input's screen size when recording starts,
// and the seed, fixed frame time and first scene the session runs with; the end line, with the
// session's length, is written by Finish (or when the recorder goes).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/input/InputSource.h"

namespace grel {

class InputRecorder : public InputSource {
 public:
  // `inner` is not owned. A file that cannot be written is reported once; input still flows.
  InputRecorder(InputSource& inner, const std::filesystem::path& path, std::uint64_t seed, double frameTime,
                const std::string& scene);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Writes the end line with the frames collected so far; later frames are passed on unrecorded.
  // False when the file could not take it.
  bool Finish();

  // False once the file could not be opened or a write failed.
  bool IsRecording() const { return out_.is_open() && out_.good(); }
  void CollectFrame(std::vector<InputEvent>& out) override;

 private:
  InputSource& inner_;
  std::filesystem::path path_;
  std::ofstream out_;
  std::uint64_t frame_ = 0;
  bool finished_ = false;
};

}  // namespace grel
