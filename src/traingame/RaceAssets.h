#pragma once
// The race's own look, made in code like the built-in palette and meshes: car paints, train
// liveries, lamps, gravel and crops, and merged meshes for the many small repeated parts
// (sleepers, lane dashes, the finish line's squares) so each draws in one call.
namespace grel {

class Mesh;

class RaceAssets {
 public:
  static constexpr float kRailLength = 260;    // world units the tracks run across the land
  static constexpr float kSleeperStep = 2;
  static constexpr float kDashStep = 6;        // one dash and one gap of the lane lines
  static constexpr float kLaneWidth = 3.5f;
  static constexpr int kLanes = 4;

  // Adds what is missing to the material and mesh libraries; what is there already is kept.
  static void Register();

  static Mesh Sleepers();
  // The dashed lines between the lanes over `length` world units of road, from z = 0.
  static Mesh LaneDashes(float length);
  // Alternate squares of a chequered strip across the road, `rows` deep, lying at y = 0.
  static Mesh Chequer(int columns, int rows, float cell);
  // A cone with its base on y = -0.5 and its tip at y = 0.5, in the unit cube.
  static Mesh Cone(int segments);
};

}  // namespace grel
