#include "platform/audio/Audio.h"

#include "platform/audio/SilentAudioBackend.h"

namespace grel {
namespace {
// The only owner of the back end: a handle empties the moment it goes.
std::shared_ptr<AudioBackend>& Slot() {
  static std::shared_ptr<AudioBackend> slot = std::make_shared<SilentAudioBackend>();
  return slot;
}
}  // namespace

AudioBackend& Audio::Backend() { return *Slot(); }

std::weak_ptr<AudioBackend> Audio::Handle() { return Slot(); }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  std::shared_ptr<AudioBackend>& slot = Slot();
  if (slot) slot->Close();
  slot = backend ? std::shared_ptr<AudioBackend>(std::move(backend)) : std::make_shared<SilentAudioBackend>();
}

}  // namespace grel
