/*
 * Destroys the whole scene object, not just this component.
 */
#include "tileworld/TimedDestroy.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace grel {

void TimedDestroy::Destruct() { GetWorld()->Destroy(&GetSceneObject()); }

}  // namespace grel
