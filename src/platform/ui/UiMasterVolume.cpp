/*
 * Carries the volume between slider and mixer setting; the starting value is shown without
 * notifying, so it does not come back through SetVolume.
 */
#include "platform/ui/UiMasterVolume.h"

#include "platform/audio/MasterVolume.h"

namespace grel {

void UiMasterVolume::OnStart() {
  if (UiSlider* s = slider.Get()) s->SetValueWithoutNotify(MasterVolume::Get());
}

void UiMasterVolume::SetVolume(float volume) { MasterVolume::Set(volume); }

}  // namespace grel
