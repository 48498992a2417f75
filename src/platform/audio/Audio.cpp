/*
 * Keeps the current sound back end in a function-local static, built on first use, so calls made
 * during static initialisation find one too.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/SilentAudioBackend.h"

namespace grel {
namespace {
std::unique_ptr<AudioBackend>& Slot() {
  static std::unique_ptr<AudioBackend> slot = std::make_unique<SilentAudioBackend>();
  return slot;
}
}  // namespace

AudioBackend& Audio::Backend() { return *Slot(); }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  std::unique_ptr<AudioBackend>& slot = Slot();
  // Closing comes before the assignment, which destroys the old back end.
  if (slot) slot->Close();
  slot = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

}  // namespace grel
