#pragma once

namespace grel {

// Registers the game modes' components (the endless, level and floor modes).
void RegisterModeTypes();

}  // namespace grel
