/*
 * Forwards the slider's value to GameSettings, which stores and applies it.
 */
#include "shell/MasterVolumeKeeper.h"

#include "shell/GameSettings.h"

namespace grel {

void MasterVolumeKeeper::SetVolume(float volume) { GameSettings::SetMasterVolume(volume); }

}  // namespace grel
