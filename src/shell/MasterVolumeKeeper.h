#pragma once
// Keeps the master volume a mode's own slider sets (bind the slider's onValueChanged to
// SetVolume beside the mode's own listener), so the player's choice holds on the next start.
#include "platform/core/Behaviour.h"

namespace grel {

class MasterVolumeKeeper : public Behaviour {
 public:
  void SetVolume(float volume);
};

}  // namespace grel
