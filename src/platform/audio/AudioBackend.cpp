/*
 * Chooses a back end by trying to open the mixer at once, so the caller gets an object that is
 * ready to play.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"

namespace grel {

std::unique_ptr<AudioBackend> AudioBackend::Create(bool headless) {
  if (!headless) {
    auto mixer = std::make_unique<MixerAudioBackend>();
    if (mixer->Open()) return mixer;
    Log::Warning("No sound device could be opened (" + mixer->LastError() + "); the game runs silent");
  }
  // The silent back end needs no Open() call, since its Open() does nothing but return true.
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace grel
