/*
 * Hands the whole object, not just this component, to the world for destruction.
 */
#include "tiles/TimedDestroy.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace grel {

void TimedDestroy::Destruct() { GetWorld()->Destroy(&GetGameObject()); }

}  // namespace grel
