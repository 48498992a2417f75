#pragma once
// Feeds back a recorded session (InputRecording.h), frame by frame from the first frame read.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/input/InputRecording.h"
#include "platform/input/InputSource.h"

namespace grel {

class InputReplay : public InputSource {
 public:
  explicit InputReplay(InputRecording recording);
  // Null (with the error logged, naming the line) when the file is missing or malformed.
  static std::unique_ptr<InputReplay> Load(const std::filesystem::path& path);

  void CollectFrame(std::vector<InputEvent>& out) override;
  // True once every recorded frame has been fed.
  bool Finished() const;
  const InputRecording& Recording() const { return recording_; }

 private:
  InputRecording recording_;
  std::uint64_t frame_ = 0;
};

}  // namespace grel
