#pragma once
#include <filesystem>

namespace grel {

// Registers BoxCollider and Rigidbody with their fields.
void RegisterPhysicsTypes();
// Reads layer names from a file `layers: {8: Ground, 9: Barrier}`; false (logged) when it is
// missing or malformed.
bool LoadLayerNames(const std::filesystem::path& file);

}  // namespace grel
