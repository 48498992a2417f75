#pragma once

namespace grel {

// Registers the level tiles and effects (pots, coins, floating texts, timed destruction).
void RegisterTileTypes();

}  // namespace grel
