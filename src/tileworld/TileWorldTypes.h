#pragma once

namespace grel {

// Registers the tile world's components with the type registry.
void RegisterTileWorldTypes();

}  // namespace grel
