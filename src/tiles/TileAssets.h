#pragma once
// The level tiles' own materials, added to the material library by name so their templates can
// name them: "WarnRed" (a warning lamp lit), "FireYellow" (a flame's core), "Ice" (sliding
// ground), "SlideArrow" (its arrows), "Pit" (holes and shafts); and the dungeon's own: "WallStone"
// and "WallCap" (the ledge along the board), "Abyss" (the floor far below a hole).
namespace grel {

// Adds each material the library does not hold yet; calling again changes nothing.
void RegisterTileAssets();

}  // namespace grel
