#pragma once

namespace grel {

// Registers every component type of the engine and the games with the type registry.
void RegisterAllTypes();

}  // namespace grel
