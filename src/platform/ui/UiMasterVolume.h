#pragma once
// Ties a slider to the master volume: the slider shows the volume when this starts, and
// SetVolume (bound to the slider's onValueChanged) sets it.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/UiSlider.h"

namespace grel {

class UiMasterVolume : public Behaviour {
 public:
  Ref<UiSlider> slider;

  void OnStart() override;
  void SetVolume(float volume);
};

}  // namespace grel
