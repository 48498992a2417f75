#include "platform/ui/UiMasterVolume.h"

#include "platform/audio/AudioListener.h"

namespace grel {

void UiMasterVolume::OnStart() {
  if (UiSlider* s = slider.Get()) s->SetValueWithoutNotify(AudioListener::Volume());
}

void UiMasterVolume::SetVolume(float volume) { AudioListener::SetVolume(volume); }

}  // namespace grel
