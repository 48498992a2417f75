/*
 * Claims the shared instance slot through RegisterFirstInstance when the component is created.
 */
#include "tiles/AudioClipRepo.h"

#include "platform/core/SingleInstance.h"

namespace grel {

void AudioClipRepo::OnCreate() { RegisterFirstInstance(*this, instance, false); }

}  // namespace grel
