#pragma once
// The back end every sound goes through. There is always one: until the application sets
// its own, a silent back end stands in, so callers never check for null.
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace grel {

class Audio {
 public:
  static AudioBackend& Backend();
  // Closes and replaces the current back end; nullptr puts a fresh silent one back.
  // Call SetBackend(nullptr) before shutting SDL down, so the mixer closes while SDL is up.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
};

}  // namespace grel
