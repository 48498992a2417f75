#pragma once
// The level tiles' own materials, added to the material library by name so their templates can
// name them: "WarnRed" (a warning lamp lit), "FireYellow" (a flame's core), "Ice" (sliding
// ground), "SlideArrow" (its arrows), "Pit" (holes and shafts).
namespace grel {

// Adds each material the library does not hold yet; calling again changes nothing.
void RegisterTileAssets();

}  // namespace grel
