#pragma once
// What the app calls at start-up for physics: the component registration here, and the layer
// names of the project settings (LayerNames.h).
#include "platform/physics/LayerNames.h"

namespace grel {

// Registers the physics components for scene files and template copies: BoxCollider (center,
// size, isTrigger) and Body (mass, drag, isKinematic, useGravity).
void RegisterPhysicsTypes();

}  // namespace grel
