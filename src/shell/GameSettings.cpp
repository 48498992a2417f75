/*
 * Turns whole percents in the store into volumes of 0 to 1 and back. Each setter stores its value,
 * saves, and then passes it to the audio or motion side; Apply() does only that last step, from
 * the store, for all four settings.
 */
#include "shell/GameSettings.h"

#include <cmath>

#include "platform/audio/MasterVolume.h"
#include "platform/audio/SoundGroups.h"
#include "platform/core/Motion.h"
#include "platform/data/PersistentStore.h"
#include "shell/KeepStore.h"

namespace grel {

// An entry outside 0..100 is replaced by the fallback, not clamped: a stored 150 for the music
// volume reads as 70.
int GameSettings::Percent(const char* key, int fallback) {
  const int value = PersistentStore::GetInt(key, fallback);
  return value >= 0 && value <= 100 ? value : fallback;
}

void GameSettings::StorePercent(const char* key, float volume) {
  const float clamped = volume < 0 ? 0.0f : volume > 1 ? 1.0f : volume;
  // Rounds to the nearest percent: 0.456 is stored as 46, where a plain cast would give 45.
  PersistentStore::SetInt(key, int(std::lround(clamped * 100.0f)));
  KeepStore();
}

float GameSettings::MasterVolume() { return float(Percent(kMasterVolumeKey, kDefaultMasterPercent)) / 100.0f; }

float GameSettings::MusicVolume() { return float(Percent(kMusicVolumeKey, kDefaultMusicPercent)) / 100.0f; }

float GameSettings::EffectsVolume() { return float(Percent(kEffectsVolumeKey, kDefaultEffectsPercent)) / 100.0f; }

bool GameSettings::ReducedMotion() {
  const int value = PersistentStore::GetInt(kReducedMotionKey, 0);
  // A number other than 1 counts as off, so a damaged entry cannot switch reduced motion on.
  return value == 1;
}

void GameSettings::SetMasterVolume(float volume) {
  // Stored in whole percent, applied as given: the slider that set it shows it exactly.
  StorePercent(kMasterVolumeKey, volume);
  // The grel:: is needed: inside this class, plain MasterVolume names the getter.
  grel::MasterVolume::Set(volume);
}

void GameSettings::SetMusicVolume(float volume) {
  StorePercent(kMusicVolumeKey, volume);
  // Read back from the store, so the group gets the rounded value, 0.46 for 0.456, just as Apply()
  // would set it later.
  SoundGroups::SetVolume(SoundGroup::Music, MusicVolume());
}

void GameSettings::SetEffectsVolume(float volume) {
  StorePercent(kEffectsVolumeKey, volume);
  SoundGroups::SetVolume(SoundGroup::Effects, EffectsVolume());
}

void GameSettings::SetReducedMotion(bool reduced) {
  PersistentStore::SetInt(kReducedMotionKey, reduced ? 1 : 0);
  KeepStore();
  Motion::SetReduced(reduced);
}

void GameSettings::Apply() {
  grel::MasterVolume::Set(MasterVolume());
  SoundGroups::SetVolume(SoundGroup::Music, MusicVolume());
  SoundGroups::SetVolume(SoundGroup::Effects, EffectsVolume());
  Motion::SetReduced(ReducedMotion());
}

}  // namespace grel
