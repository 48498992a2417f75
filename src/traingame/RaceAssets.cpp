/*
 * Builds the race's materials and meshes in code and puts them in the shared libraries under fixed
 * names. Register drives it all: the mesh makers return plain geometry, and the Add helpers store
 * it only where the name is still free, so a second call changes nothing. The strips and rows are
 * lists of box placements merged into one mesh, while the cone is built triangle by triangle.
 */
#include "traingame/RaceAssets.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/data/AssetLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Palette.h"

namespace grel {
namespace {

Mat4 Place(const Vec3& at, const Vec3& size) {
  return glm::translate(Mat4(1.0f), at) * glm::scale(Mat4(1.0f), size);
}

void AddMaterial(const std::string& name, const Material& material) {
  if (!AssetLibrary<Material>::Find(name)) AssetLibrary<Material>::Add(name, std::make_shared<Material>(material));
}

// Takes the maker and not its result, so the mesh is built only when the name is free.
void AddMesh(const std::string& name, Mesh (*make)()) {
  if (!AssetLibrary<Mesh>::Find(name)) AssetLibrary<Mesh>::Add(name, std::make_shared<Mesh>(make()));
}

void AddMesh(const std::string& name, const Mesh& mesh) {
  if (!AssetLibrary<Mesh>::Find(name)) AssetLibrary<Mesh>::Add(name, std::make_shared<Mesh>(mesh));
}

Mesh Boxes(const std::vector<Mat4>& places) {
  // The parts hold pointers to this one box, so it has to outlive the Merge call.
  const Mesh box = Mesh::Box();
  std::vector<Mesh::Part> parts;
  parts.reserve(places.size());
  for (const Mat4& m : places) parts.push_back({&box, m});
  return Mesh::Merge(parts);
}

}  // namespace

Mesh RaceAssets::Sleepers() {
  std::vector<Mat4> places;
  // Both ends are included: from -130 to 130 in steps of 2 gives 131 sleepers.
  for (float x = -kRailLength / 2; x <= kRailLength / 2; x += kSleeperStep)
    places.push_back(Place({x, 0.06f, 0}, {0.5f, 0.12f, 2.5f}));
  return Boxes(places);
}

Mesh RaceAssets::LaneDashes(float length) {
  std::vector<Mat4> places;
  for (int line = 1; line < kLanes; ++line) {
    // Only the lines between lanes are drawn, not the road's edges: four lanes of 3.5 give lines
    // at x = -3.5, 0 and 3.5.
    const float x = (float(line) - kLanes / 2.0f) * kLaneWidth;
    // Each 6-unit step holds a 3-unit dash with half a gap before and after it, so pieces laid end
    // to end keep the rhythm across the join. For a length of 6 the one dash runs from z = 1.5 to
    // 4.5. The 0.01 keeps rounding from dropping the last dash.
    for (float z = kDashStep / 4; z + kDashStep / 2 <= length + 0.01f; z += kDashStep)
      places.push_back(Place({x, 0.01f, z + kDashStep / 4}, {0.16f, 0.02f, kDashStep / 2}));
  }
  return Boxes(places);
}

Mesh RaceAssets::Chequer(int columns, int rows, float cell) {
  std::vector<Mat4> places;
  // Centre of the first column, chosen so the strip is centred on x = 0: 16 columns of 0.9 start
  // at -6.75 and cover -7.2 to 7.2.
  const float left = -float(columns) * cell / 2 + cell / 2;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if ((r + c) % 2 == 0) places.push_back(Place({left + float(c) * cell, 0, (float(r) + 0.5f) * cell}, {cell, 0.02f, cell}));
  return Boxes(places);
}

Mesh RaceAssets::Cone(int segments) {
  // Fewer than three sides would enclose no volume.
  segments = std::max(3, segments);
  std::vector<Vec3> positions, normals;
  std::vector<std::uint32_t> indices;
  // Each face gets its own vertices (flat shading) and is wound so its normal points outward.
  auto face = [&](Vec3 a, Vec3 b, Vec3 c, const Vec3& outward) {
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    // The caller's corner order does not matter: a normal facing away from `outward` is flipped,
    // and two corners are swapped so the winding agrees with it.
    if (glm::dot(n, outward) < 0) {
      std::swap(b, c);
      n = -n;
    }
    const auto first = std::uint32_t(positions.size());
    for (const Vec3& p : {a, b, c}) {
      positions.push_back(p);
      normals.push_back(n);
    }
    indices.insert(indices.end(), {first, first + 1, first + 2});
  };
  const Vec3 tip(0, 0.5f, 0), base(0, -0.5f, 0);
  // Each segment adds one side triangle and one slice of the base, so 7 segments make 14 triangles
  // with 42 vertices.
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * math::kPi * float(i) / float(segments);
    const float a1 = 2 * math::kPi * float(i + 1) / float(segments);
    const Vec3 p0(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0));
    const Vec3 p1(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1));
    const Vec3 mid = (p0 + p1) * 0.5f;
    // This vector only has to lie on the outer side of the face; the stored normal comes from the
    // corners.
    face(tip, p0, p1, Vec3(mid.x, 0.25f, mid.z));
    face(base, p1, p0, Vec3(0, -1, 0));
  }
  return Mesh(std::move(positions), std::move(normals), std::move(indices));
}

void RaceAssets::Register() {
  auto solid = [](const char* c) { return Material(Palette::Hex(c)); };
  auto glow = [](const char* c, const char* e) { return Material(Palette::Hex(c), Palette::Hex(e)); };
  AddMaterial("CarRed", solid("#D93A2F"));
  AddMaterial("RivalYellow", solid("#F2B431"));
  AddMaterial("RivalTeal", solid("#2BA39A"));
  AddMaterial("RivalPurple", solid("#7D56C8"));
  AddMaterial("CarGlass", solid("#2E3E52"));
  AddMaterial("Tyre", solid("#2A292D"));
  AddMaterial("Headlight", glow("#FFF4D2", "#E8D8A0"));
  AddMaterial("TailLight", glow("#E8322A", "#901008"));
  AddMaterial("Asphalt", solid("#4B4A50"));
  AddMaterial("LaneWhite", solid("#F2F0E8"));
  AddMaterial("Gravel", solid("#958B80"));
  AddMaterial("Rail", solid("#B7BCC2"));
  AddMaterial("Sleeper", solid("#5E4330"));
  AddMaterial("LocoRed", solid("#C2362E"));
  AddMaterial("LocoBlue", solid("#2F5FA6"));
  AddMaterial("Wagon", solid("#E8DCC4"));
  AddMaterial("WagonStripe", solid("#2F5FA6"));
  AddMaterial("TrainRoof", solid("#4A4F57"));
  AddMaterial("TrainWindow", solid("#263544"));
  AddMaterial("LampRed", glow("#FF4A3A", "#D0200F"));
  AddMaterial("LampDark", solid("#3A2624"));
  AddMaterial("LampGreen", glow("#5CF07A", "#20B040"));
  AddMaterial("Signal", solid("#2C2C30"));
  AddMaterial("ChequerBlack", solid("#202024"));
  AddMaterial("Banner", solid("#E2452F"));
  AddMaterial("Crops", solid("#D9BE5C"));
  AddMaterial("Meadow", solid("#9CC25E"));
  AddMaterial("Hay", solid("#E2C061"));
  AddMaterial("Roof", solid("#B3493A"));
  AddMaterial("Pine", solid("#3F7A45"));
  AddMaterial("Flower", solid("#F06A8A"));

  AddMesh("Sleepers", &RaceAssets::Sleepers);
  // Every length of road piece is a whole number of dashes.
  for (int dashes = 1; dashes <= 16; ++dashes)
    AddMesh("LaneDashes" + std::to_string(int(kDashStep) * dashes), LaneDashes(kDashStep * float(dashes)));
  // The strip is 14.4 wide, slightly more than the 14 units of the four lanes.
  AddMesh("Chequer", Chequer(16, 2, 0.9f));
  AddMesh("Cone", Cone(7));
}

}  // namespace grel
