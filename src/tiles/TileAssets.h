#pragma once
// The level tiles' own materials, added to the material library by name so their templates can
// name them: "WarnRed" (a warning lamp lit), "FireYellow" (a flame's core), "Ice" (sliding
// ground), "SlideArrow" (its arrows), "Pit" (holes and shafts); and the dungeon's own: "WallStone"
// and "WallCap" (the ledge along the board), "Abyss" (the floor far below a hole),
// "CoinGold" and "CoinFace" (a coin, bright enough to catch the eye in the dark), "Beacon"
// and "BeaconCore" (the goal's see-through column of light), "GoalGlow" and "GoalFlag" (its ring
// and flag: green, the one colour on the board that means the way out), "HazardStone" and
// "DangerTrim" (the rust-red floor and the red rim every hazard's cell has, whatever its shape).
namespace grel {

// Adds each material the library does not hold yet; calling again changes nothing.
void RegisterTileAssets();

}  // namespace grel
