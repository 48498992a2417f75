/*
 * A thin front that holds no value of its own: a volume set here lives in the back end current at
 * that time.
 */
#include "platform/audio/MasterVolume.h"

#include <algorithm>

#include "platform/audio/Audio.h"

namespace grel {

float MasterVolume::Get() { return Audio::Backend().MasterVolume(); }

void MasterVolume::Set(float volume) { Audio::Backend().SetMasterVolume(std::clamp(volume, 0.0f, 1.0f)); }

}  // namespace grel
