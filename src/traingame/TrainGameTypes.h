#pragma once

namespace grel {

// Registers the race's components, its piece names and its materials and meshes.
void RegisterTrainGameTypes();

}  // namespace grel
