/*
 * Plays the click sound, if one is wanted and found, and then runs the listeners, which a missing
 * sound does not hold up.
 */
#include "platform/ui/UiButton.h"

#include "platform/audio/Audio.h"
#include "platform/audio/SoundGroups.h"
#include "platform/data/AssetLibrary.h"

namespace grel {

void UiButton::Click() {
  if (playClickSound) {
    std::shared_ptr<AudioClip> sound = clickSound ? clickSound : AssetLibrary<AudioClip>::Find(kDefaultClickSound);
    if (sound) Audio::Backend().Play(*sound, false, SoundGroups::Interface(clickVolume));
  }
  onClick.Invoke();
}

void UiButton::SetInteractable(bool value) {
  interactable = value;
  // Drops a press in progress, so the button does not stay darkened once it takes no touches.
  if (!value) pressed_ = false;
}

}  // namespace grel
