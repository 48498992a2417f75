#pragma once
// A triangle mesh: positions, normals and indices, shared by every renderer that draws it.
// The primitives fit in the unit cube centred on the origin (a plane lies in it at y = 0), so a
// transform's scale is the object's size in world units. Faces are flat-shaded (each face has
// its own vertices) for the low-poly look. Each triangle (a, b, c) has cross(b - a, c - a)
// pointing outward, which the left-handed view shows clockwise on screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace grel {

class Mesh {
 public:
  static constexpr const char* kAssetKind = "mesh";

  // A piece of a merged mesh: a mesh and where it goes.
  struct Part {
    const Mesh* mesh = nullptr;
    Mat4 transform{1.0f};
  };

  Mesh() = default;
  // Normals must match positions in number; every index must name a vertex.
  Mesh(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<std::uint32_t> indices);

  static Mesh Box();
  static Mesh Cylinder(int segments = 12);       // axis along y; at least 3 segments
  static Mesh Sphere(int rings = 8, int segments = 12);  // at least 2 rings and 3 segments
  static Mesh Wedge();  // a ramp: full height at z = +0.5, down to the floor at z = -0.5
  static Mesh Plane();  // facing +y
  static Mesh Cone(int segments = 8);  // axis along y, tip at y = +0.5; at least 3 segments
  // A tongue of fire: a round bulb low down drawn out into a tip at y = +0.5, axis along y, full
  // width (1) at the bulb; at least 3 rings and 3 segments.
  static Mesh Flame(int rings = 10, int segments = 10);
  // A flat arrow pointing along +z: a head over the front half, a narrower shaft behind it.
  static Mesh Arrow();
  // One mesh from several (composites that share a material draw in one call).
  static Mesh Merge(const std::vector<Part>& parts);

  // A clay pot with a lid and a knob: cylinders and a flattened sphere merged into one mesh.
  static Mesh Pot();

  // The shared built-in meshes by name ("Box", "Cylinder", "Sphere", "Wedge", "Plane", "Pot",
  // "Cone", "Flame", "Arrow", and "Disc", a smooth cylinder of 32 sides for glows and rims),
  // or null.
  static std::shared_ptr<Mesh> Named(const std::string& name);
  // Puts the built-in meshes into AssetLibrary<Mesh> (again, harmlessly, if they are there).
  static void RegisterBuiltins();

  const std::vector<Vec3>& Positions() const { return positions_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  int TriangleCount() const { return int(indices_.size() / 3); }
  // Bounds in the mesh's own space.
  Vec3 BoundsMin() const { return boundsMin_; }
  Vec3 BoundsMax() const { return boundsMax_; }

 private:
  void ComputeBounds();

  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<std::uint32_t> indices_;
  Vec3 boundsMin_{0, 0, 0}, boundsMax_{0, 0, 0};
};

}  // namespace grel
