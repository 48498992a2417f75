#pragma once
// The back end every sound goes through. There is always one: until the application sets
// its own, a silent back end stands in, so callers never check for null. What keeps voices
// past a call (a sound source) holds the back end they were made on by Handle(), which empties
// once that back end is replaced or, at exit, torn down: it then has nothing left to stop.
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace grel {

class Audio {
 public:
  static AudioBackend& Backend();
  static std::weak_ptr<AudioBackend> Handle();
  // Closes and replaces the current back end; nullptr puts a fresh silent one back.
  // Call SetBackend(nullptr) before shutting SDL down, so the mixer closes while SDL is up.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
};

}  // namespace grel
