/*
 * Checks the generated meshes by geometry rather than by stored vertex lists: enclosed volume
 * shows that faces wind outward, and the normal computed from each triangle's winding must match
 * the stored one. One parameterised test runs these checks over a table of primitives, and
 * separate tests cover shape details, merging, refusal of bad data, registration by name and the
 * parsing of hex colours. Registration works on libraries shared by the whole process, so what one
 * test puts there stays for the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/render/Mesh.h"
#include "platform/render/Palette.h"
#include "platform/render/RenderTypes.h"

namespace grel {
namespace {

// Volume by the divergence theorem: positive only when every face winds outward.
float SignedVolume(const Mesh& m) {
  float v = 0;
  const auto& p = m.Positions();
  const auto& i = m.Indices();
  // Each triangle and the origin span a tetrahedron of signed volume a·(b×c)/6. Over a closed mesh
  // the parts outside the solid cancel, so the sum does not depend on where the origin lies.
  for (std::size_t t = 0; t + 2 < i.size(); t += 3) v += glm::dot(p[i[t]], glm::cross(p[i[t + 1]], p[i[t + 2]])) / 6;
  return v;
}

// Takes the normal from the winding alone, ignoring the stored normals. t is the position of the
// triangle's first corner in the index list, so it must be a multiple of 3, and a triangle without
// area would give NaN.
Vec3 FaceNormal(const Mesh& m, std::size_t t) {
  const auto& p = m.Positions();
  const auto& i = m.Indices();
  return glm::normalize(glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]));
}

struct Primitive {
  const char* name;
  std::function<Mesh()> make;
  float volume;       // expected enclosed volume; 0 for the open plane
  float tolerance;
};
// Test names and failure messages show the name, not the bytes of the case.
void PrintTo(const Primitive& p, std::ostream* out) { *out << p.name; }

float PrismVolume(int segments) { return 0.5f * segments * 0.25f * std::sin(2 * math::kPi / float(segments)); }

class PrimitiveTest : public ::testing::TestWithParam<Primitive> {};

TEST_P(PrimitiveTest, FitsTheUnitCubeAndWindsEveryFaceOutward) {
  const Primitive& p = GetParam();
  const Mesh mesh = p.make();
  // An empty mesh would pass the loops below without checking anything.
  ASSERT_GT(mesh.TriangleCount(), 0);
  ASSERT_EQ(mesh.Normals().size(), mesh.Positions().size());
  for (const Vec3& v : mesh.Positions())
    for (int a = 0; a < 3; ++a) ASSERT_LE(std::fabs(v[a]), 0.5f + 1e-5f) << p.name;
  // Flat shading: each corner carries its face's normal, and that normal is the winding's.
  for (std::size_t t = 0; t < mesh.Indices().size(); t += 3) {
    const Vec3 n = FaceNormal(mesh, t);
    for (int k = 0; k < 3; ++k) {
      const Vec3 stored = mesh.Normals()[mesh.Indices()[t + k]];
      ASSERT_NEAR(glm::dot(stored, n), 1.0f, 1e-4f) << p.name << " triangle " << t / 3;
    }
  }
  // The flame is entered with volume 0 like the plane, so for both the enclosed volume is not
  // checked.
  if (p.volume > 0) {
    EXPECT_NEAR(SignedVolume(mesh), p.volume, p.tolerance) << p.name;
  }
}

// Cylinder(1) is expected to have the volume of a three-sided prism, so too few segments are
// raised to three. The sphere may hold between 85% and 100% of the round ball's π/6, and the cone
// a third of the prism on the same base.
INSTANTIATE_TEST_SUITE_P(
    Builtins, PrimitiveTest,
    ::testing::Values(Primitive{"Box", [] { return Mesh::Box(); }, 1.0f, 1e-5f},
                      Primitive{"Wedge", [] { return Mesh::Wedge(); }, 0.5f, 1e-5f},
                      Primitive{"Cylinder", [] { return Mesh::Cylinder(12); }, PrismVolume(12), 1e-4f},
                      Primitive{"Triangle prism", [] { return Mesh::Cylinder(1); }, PrismVolume(3), 1e-4f},
                      // A faceted ball holds a little less than the round one it approximates.
                      Primitive{"Sphere", [] { return Mesh::Sphere(8, 12); }, 0.925f * math::kPi / 6, 0.075f * math::kPi / 6},
                      Primitive{"Plane", [] { return Mesh::Plane(); }, 0.0f, 0.0f},
                      Primitive{"Cone", [] { return Mesh::Cone(8); }, PrismVolume(8) / 3, 1e-4f},
                      Primitive{"Arrow", [] { return Mesh::Arrow(); }, 0.25f + 0.2f, 1e-4f},
                      Primitive{"Flame", [] { return Mesh::Flame(10, 10); }, 0.0f, 0.0f}),
    [](const auto& info) {
      std::string n = info.param.name;
      // Test names may not contain spaces, so "Triangle prism" becomes "Triangleprism".
      std::erase(n, ' ');
      return n;
    });

TEST(MeshTest, PlaneFacesUpAndWedgeSlopesDownTowardsMinusZ) {
  const Mesh plane = Mesh::Plane();
  ASSERT_EQ(plane.TriangleCount(), 2);
  for (const Vec3& n : plane.Normals()) EXPECT_NEAR(n.y, 1.0f, 1e-6f);

  const Mesh wedge = Mesh::Wedge();
  // Records that a slope was found, since the checks inside the loop would pass silently on a
  // wedge without one.
  bool slope = false;
  for (std::size_t t = 0; t < wedge.Indices().size(); t += 3) {
    const Vec3 n = FaceNormal(wedge, t);
    if (n.y > 0.1f) {  // the only upward face is the slope, facing up and towards -z
      slope = true;
      EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-5f);
      EXPECT_NEAR(n.z, -std::sqrt(0.5f), 1e-5f);
    }
  }
  EXPECT_TRUE(slope);
}

TEST(MeshTest, AFlameIsWidestLowDownAndComesToAPointAtTheTop) {
  const Mesh flame = Mesh::Flame(10, 10);
  // Largest distance from the vertical axis among the vertices between two heights. It is 0 when
  // the band holds no vertex, so the check of the tip relies on the top having been found at 0.5.
  auto widthAt = [&](float lo, float hi) {
    float widest = 0;
    for (const Vec3& v : flame.Positions())
      if (v.y >= lo && v.y <= hi) widest = std::max(widest, std::hypot(v.x, v.z));
    return widest;
  };
  EXPECT_NEAR(flame.BoundsMax().y, 0.5f, 1e-5f);
  EXPECT_NEAR(flame.BoundsMin().y, -0.5f, 1e-5f);
  EXPECT_GT(widthAt(-0.35f, -0.1f), 0.45f) << "a round bulb near the bottom";
  EXPECT_LT(widthAt(0.2f, 0.5f), 0.2f) << "a thin tip above";
  EXPECT_LT(widthAt(0.45f, 0.5f), 1e-5f) << "ending in one point";
}

TEST(MeshTest, MergePlacesPartsAndKeepsMirroredPartsOutward) {
  const Mesh box = Mesh::Box();
  const Mat4 up = glm::translate(Mat4(1.0f), Vec3(0, 2, 0));
  const Mat4 mirroredWide = glm::scale(Mat4(1.0f), Vec3(-2, 1, 1));
  // Scaling x by -2 mirrors the box and turns its winding inside out, so the merge has to reverse
  // those triangles. The null mesh must simply add nothing.
  const Mesh merged = Mesh::Merge({{&box, Mat4(1.0f)}, {&box, up}, {&box, mirroredWide}, {nullptr, up}});
  EXPECT_EQ(merged.TriangleCount(), 3 * box.TriangleCount());
  EXPECT_EQ(merged.Positions().size(), 3 * box.Positions().size());
  // The wide box counts 2; had its triangles stayed inside out it would count -2 and the sum would
  // be 0.
  EXPECT_NEAR(SignedVolume(merged), 1.0f + 1.0f + 2.0f, 1e-4f);
  // The raised box ends at 2 + 0.5, and the widened one reaches from -1 to 1 in x.
  EXPECT_NEAR(merged.BoundsMax().y, 2.5f, 1e-6f);
  EXPECT_NEAR(merged.BoundsMin().x, -1.0f, 1e-6f);
  for (std::size_t t = 0; t < merged.Indices().size(); t += 3)
    EXPECT_NEAR(glm::dot(FaceNormal(merged, t), merged.Normals()[merged.Indices()[t]]), 1.0f, 1e-4f);
}

TEST(MeshTest, InconsistentDataIsRefusedWithAnError) {
  Log::SetEcho(false);
  Log::ClearCapture();
  // Index 7 points past the three vertices, and the whole mesh is refused, not just the triangle.
  const Mesh bad({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {0, 1, 7});
  EXPECT_EQ(bad.TriangleCount(), 0);
  EXPECT_TRUE(Log::Contains("index names no vertex", LogLevel::Error));
  // Missing normals are no reason to refuse: the mesh is kept and gets one normal per vertex.
  const Mesh noNormals({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 1, 2});
  EXPECT_EQ(noNormals.Normals().size(), 3u);
  EXPECT_EQ(noNormals.TriangleCount(), 1);
}

TEST(MeshTest, RegistrationSharesOneMeshPerNameAndEveryPaletteMaterial) {
  RegisterRenderTypes();
  for (const char* name : {"Box", "Cylinder", "Sphere", "Wedge", "Plane", "Cone", "Flame", "Arrow", "Disc"}) {
    auto mesh = Mesh::Named(name);
    ASSERT_NE(mesh, nullptr) << name;
    EXPECT_EQ(AssetLibrary<Mesh>::NameOf(mesh.get()), name);
  }
  const auto boxBefore = Mesh::Named("Box");
  auto swapped = std::make_shared<Material>(Color{0, 0, 0, 1});
  AssetLibrary<Material>::Add("Stone", swapped);
  RegisterRenderTypes();
  EXPECT_EQ(Mesh::Named("Box"), boxBefore) << "registering again keeps the shared mesh, so batches stay shared";
  EXPECT_EQ(Material::Named("Stone"), swapped) << "and keeps a material the game has put in place";
  // The library outlives this test, so a palette material takes the place of the black one.
  AssetLibrary<Material>::Add("Stone", std::make_shared<Material>(Palette::Entries().front().material));

  for (const char* name : {"Stone", "Grass", "Wood", "Gold", "PotClay", "Metal", "RedHazard", "WhiteFlash",
                           "FireOrange", "WaterBlue", "PlayerBlue", "EnemyGreen"})
    EXPECT_NE(Material::Named(name), nullptr) << name;
  for (const Palette::Entry& e : Palette::Entries()) {
    ASSERT_NE(Material::Named(e.name), nullptr) << e.name;
    EXPECT_EQ(e.material.transparent, e.material.color.a < 1.0f) << e.name << ": transparency comes with alpha";
  }
}

TEST(PaletteTest, HexColours) {
  struct Case {
    const char* text;
    Color color;
  };
  // Six digits mean an opaque colour and eight end with alpha, so 80 becomes 128/255. Text without
  // '#', of another length or with a digit that is not hex gives opaque white.
  const std::vector<Case> cases = {
      {"#FF8000", {1, 128 / 255.0f, 0, 1}},
      {"#00000080", {0, 0, 0, 128 / 255.0f}},
      {"#ff8000", {1, 128 / 255.0f, 0, 1}},
      {"FF8000", {1, 1, 1, 1}},
      {"#FF80", {1, 1, 1, 1}},
      {"#GG0000", {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const Color got = Palette::Hex(c.text);
    EXPECT_NEAR(got.r, c.color.r, 1e-6f) << c.text;
    EXPECT_NEAR(got.g, c.color.g, 1e-6f) << c.text;
    EXPECT_NEAR(got.b, c.color.b, 1e-6f) << c.text;
    EXPECT_NEAR(got.a, c.color.a, 1e-6f) << c.text;
  }
}

}  // namespace
}  // namespace grel
