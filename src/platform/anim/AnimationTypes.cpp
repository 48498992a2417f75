/*
 * Ties the names of Animator's two settings and two trigger methods to its members; its playing
 * state stays unregistered.
 */
#include "platform/anim/AnimationTypes.h"

#include "platform/anim/Animator.h"
#include "platform/data/FieldCodec.h"

namespace grel {

void RegisterAnimationTypes() {
  TypeRegistry::Register<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace grel
