/*
 * Resolves both references anew at each call, so a tween counts as dead once either is gone or
 * awaits destruction.
 */
#include "platform/tween/TweenState.h"

namespace grel {

bool TweenState::TargetAlive() const {
  const SceneObject* o = object.Get();
  const Object* t = target.Get();
  return o && t && !o->IsDestroyRequested() && !t->IsDestroyRequested();
}

}  // namespace grel
