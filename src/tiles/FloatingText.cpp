#include "tiles/FloatingText.h"

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace grel {

void FloatingText::OnStart() {
  // Without a playing clip the text still goes, after a second, rather than staying forever.
  float length = 1.0f;
  if (animator) {
    auto clips = animator->CurrentClips(0);
    if (!clips.empty() && clips.front()) length = clips.front()->Length();
  }
  ScheduleCall("Remove", length);
}

void FloatingText::Remove() { GetWorld()->Destroy(&GetSceneObject()); }

}  // namespace grel
