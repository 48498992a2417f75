/*
 * Keeps two group volumes and a held flag from which playing levels are computed; each change is
 * stored before AudioSource::RefreshAllVolumes runs, so that a refresh can see the new values.
 */
#include "platform/audio/SoundGroups.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace grel {
namespace {
float volumes[2] = {1.0f, 1.0f};
bool held = false;
}  // namespace

float SoundGroups::Volume(SoundGroup group) { return volumes[int(group)]; }

void SoundGroups::SetVolume(SoundGroup group, float volume) {
  volumes[int(group)] = std::clamp(volume, 0.0f, 1.0f);
  AudioSource::RefreshAllVolumes();
}

void SoundGroups::SetHeld(bool value) {
  held = value;
  AudioSource::RefreshAllVolumes();
}

bool SoundGroups::Held() { return held; }

float SoundGroups::Effective(SoundGroup group, float sourceVolume) {
  // The stored volumes stay untouched, so releasing the hold brings back the old levels, such as
  // 0.5 * 0.4 = 0.2.
  if (held) return 0.0f;
  return std::clamp(sourceVolume, 0.0f, 1.0f) * volumes[int(group)];
}

float SoundGroups::Interface(float volume) {
  return std::clamp(volume, 0.0f, 1.0f) * volumes[int(SoundGroup::Effects)];
}

void SoundGroups::Reset() {
  volumes[0] = volumes[1] = 1.0f;
  held = false;
  AudioSource::RefreshAllVolumes();
}

}  // namespace grel
