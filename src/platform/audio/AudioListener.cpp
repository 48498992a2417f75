/*
 * Passes volume reads and writes on to the current back end's master volume, clamping to 0..1 when
 * writing.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/audio/Audio.h"

namespace grel {

float AudioListener::Volume() { return Audio::Backend().MasterVolume(); }

void AudioListener::SetVolume(float volume) { Audio::Backend().SetMasterVolume(std::clamp(volume, 0.0f, 1.0f)); }

}  // namespace grel
