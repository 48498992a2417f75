#pragma once

namespace grel {

// Registers the app shell's components (camera followers, fades, splashes).
void RegisterShellTypes();

}  // namespace grel
