/*
 * Builds the primitive shapes as triangle lists, joins placed copies into single meshes, and
 * registers a named set in the asset library. The solid shapes hand corners to a small builder
 * that fixes each triangle's winding and gives it three vertices with the face normal. Its arrays
 * then pass to the Mesh constructor, which checks them and computes the bounds. Composites go
 * through Merge, which reads finished meshes, so the pieces must stay alive until it returns.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"

namespace grel {
namespace {

// Adds triangles wound so their face normal points away from `inside`.
class FlatBuilder {
 public:
  explicit FlatBuilder(Vec3 inside) : inside_(inside) {}

  // The dot product compares the face normal with the direction from `inside_` to the triangle's
  // centre, so callers need not think about corner order. This only works while `inside_` lies
  // strictly behind the plane of every face: on the plane the dot is about zero and the winding is
  // left to the given order or to rounding.
  void Triangle(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) return;  // degenerate: nothing to see
    n = glm::normalize(n);
    if (glm::dot(n, (a + b + c) / 3.0f - inside_) < 0) {
      std::swap(b, c);
      n = -n;
    }
    Push(a, n);
    Push(b, n);
    Push(c, n);
  }
  // A planar quad given in order around its edge.
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    // The quad is split along the diagonal from a to c, and each half is checked for winding on
    // its own.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Moves the arrays out, so a builder is good for one mesh.
  Mesh Build() { return Mesh(std::move(positions_), std::move(normals_), std::move(indices_)); }

 private:
  void Push(const Vec3& p, const Vec3& n) {
    // The index is the vertex count before the append; taken afterwards, it would name the next
    // vertex.
    indices_.push_back(std::uint32_t(positions_.size()));
    positions_.push_back(p);
    normals_.push_back(n);
  }
  Vec3 inside_;
  std::vector<Vec3> positions_, normals_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace

Mesh::Mesh(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<std::uint32_t> indices)
    : positions_(std::move(positions)), normals_(std::move(normals)), indices_(std::move(indices)) {
  // A wrong count replaces every normal with straight up rather than padding, so the two arrays
  // stay parallel and Merge can index both with one counter.
  if (normals_.size() != positions_.size()) {
    Log::Error("Mesh: normals and positions differ in number; normals dropped");
    normals_.assign(positions_.size(), Vec3(0, 1, 0));
  }
  const auto bad = std::find_if(indices_.begin(), indices_.end(),
                                [&](std::uint32_t i) { return i >= positions_.size(); });
  // One bad index empties the whole list: the vertices and bounds remain, but there are no
  // triangles.
  if (bad != indices_.end() || indices_.size() % 3 != 0) {
    Log::Error("Mesh: an index names no vertex or a triangle is incomplete; indices dropped");
    indices_.clear();
  }
  ComputeBounds();
}

void Mesh::ComputeBounds() {
  // front() needs at least one vertex, so an empty mesh gets a zero-sized box at the origin.
  if (positions_.empty()) {
    boundsMin_ = boundsMax_ = Vec3(0);
    return;
  }
  boundsMin_ = boundsMax_ = positions_.front();
  for (const Vec3& p : positions_) {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
}

// For each axis, u and v are the other two in cyclic order. On the x axis the corners come out
// with a normal along +x on both sides; at x = -0.5 the dot with the centre is -0.5, so the
// builder flips that face. The result is 12 triangles on 36 vertices.
Mesh Mesh::Box() {
  FlatBuilder b({0, 0, 0});
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-h, h}) {
      // Corners of the face at `side` along `axis`, in order around it.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      Vec3 c[4];
      const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
      for (int i = 0; i < 4; ++i) {
        c[i][axis] = side;
        c[i][u] = us[i];
        c[i][v] = vs[i];
      }
      b.Quad(c[0], c[1], c[2], c[3]);
    }
  }
  return b.Build();
}

// Each segment adds a side quad and one triangle in each cap, four triangles in all, so 12
// segments make 48.
Mesh Mesh::Cylinder(int segments) {
  segments = std::max(segments, 3);
  FlatBuilder b({0, 0, 0});
  const Vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * math::kPi * float(i) / float(segments);
    const float a1 = 2 * math::kPi * float(i + 1) / float(segments);
    const Vec3 r0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0));
    const Vec3 r1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
    b.Quad(r0 + bottom, r1 + bottom, r1 + top, r0 + top);
    b.Triangle(top, r0 + top, r1 + top);
    b.Triangle(bottom, r1 + bottom, r0 + bottom);
  }
  return b.Build();
}

// Corners a and bb lie on the upper ring, d and c below them. In the first ring a and bb are both
// the pole, and in the last c and d are, so one triangle fills each cell there. With 8 rings and
// 12 segments that is 24 cap triangles and 144 between them.
Mesh Mesh::Sphere(int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  FlatBuilder b({0, 0, 0});
  auto point = [&](int ring, int seg) {
    const float theta = math::kPi * float(ring) / float(rings);  // 0 at the top
    const float phi = 2 * math::kPi * float(seg) / float(segments);
    return Vec3(0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta),
                0.5f * std::sin(theta) * std::sin(phi));
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = point(r, s), bb = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      if (r == 0) b.Triangle(a, c, d);                 // the top cap meets in one point
      else if (r == rings - 1) b.Triangle(a, bb, c);   // and so does the bottom
      else b.Quad(a, bb, c, d);
    }
  return b.Build();
}

// The inside point is the centroid of the triangular side profile: y averages -0.5, -0.5 and 0.5,
// z averages -0.5, 0.5 and 0.5.
Mesh Mesh::Wedge() {
  // The slope runs through the origin, so the inside point sits below and behind it.
  FlatBuilder b({0, -1.0f / 6.0f, 1.0f / 6.0f});
  const float h = 0.5f;
  const Vec3 bl(-h, -h, -h), br(h, -h, -h), blb(-h, -h, h), brb(h, -h, h);  // floor corners
  const Vec3 tlb(-h, h, h), trb(h, h, h);                                   // top back edge
  b.Quad(bl, br, brb, blb);    // floor
  b.Quad(blb, brb, trb, tlb);  // back
  b.Quad(bl, tlb, trb, br);    // slope
  b.Triangle(bl, blb, tlb);    // left side
  b.Triangle(br, trb, brb);    // right side
  return b.Build();
}

Mesh Mesh::Plane() {
  // Any point below the sheet makes its single face point up; there is no underside.
  FlatBuilder b({0, -1, 0});
  const float h = 0.5f;
  b.Quad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h});
  return b.Build();
}

Mesh Mesh::Cone(int segments) {
  segments = std::max(segments, 3);
  // A quarter of the height above the base is the cone's centroid, clear of both the base and the
  // slanted sides.
  FlatBuilder b({0, -0.25f, 0});
  const Vec3 tip(0, 0.5f, 0), base(0, -0.5f, 0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * math::kPi * float(i) / float(segments);
    const float a1 = 2 * math::kPi * float(i + 1) / float(segments);
    const Vec3 r0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0));
    const Vec3 r1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
    b.Triangle(r0 + base, r1 + base, tip);
    b.Triangle(base, r1 + base, r0 + base);
  }
  return b.Build();
}

Mesh Mesh::Flame(int rings, int segments) {
  rings = std::max(rings, 3);
  segments = std::max(segments, 3);
  // A round bulb in the lower third drawing out into a tip that curves inward, like a tongue of
  // fire; the inside point is the bulb's middle, so every face still winds away from it.
  constexpr float kBulb = 0.3f;
  FlatBuilder b({0, kBulb - 0.5f, 0});
  // Radius at height t, from 0 at the bottom to 1 at the tip. Below the bulb's middle it follows a
  // quarter ellipse, above it a power curve, and both give 0.5 at t = 0.3, so the outline has no
  // step. At t = 0.65 the upper curve gives 0.5 * 0.5^1.4, about 0.19.
  auto radius = [&](float t) {
    if (t < kBulb) {
      const float u = (kBulb - t) / kBulb;
      return 0.5f * std::sqrt(std::max(0.0f, 1 - u * u));
    }
    return 0.5f * std::pow(1 - (t - kBulb) / (1 - kBulb), 1.4f);
  };
  auto point = [&](int ring, int seg) {
    const float t = 1 - float(ring) / float(rings);  // 1 at the tip
    const float phi = 2 * math::kPi * float(seg) / float(segments);
    // The end rings are set to exactly zero so that all their points coincide, as the
    // single-triangle caps below rely on.
    const float r = ring == 0 || ring == rings ? 0.0f : radius(t);
    return Vec3(r * std::cos(phi), t - 0.5f, r * std::sin(phi));
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = point(r, s), bb = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      if (r == 0) b.Triangle(a, c, d);
      else if (r == rings - 1) b.Triangle(a, bb, c);
      else b.Quad(a, bb, c, d);
    }
  return b.Build();
}

Mesh Mesh::Arrow() {
  // Two convex pieces, each wound from its own inside point.
  FlatBuilder head({0, 0, 0.2f});
  const float h = 0.5f;
  const Vec3 tipTop(0, h, h), leftTop(-h, h, 0), rightTop(h, h, 0);
  const Vec3 tipBottom(0, -h, h), leftBottom(-h, -h, 0), rightBottom(h, -h, 0);
  head.Triangle(tipTop, leftTop, rightTop);
  head.Triangle(tipBottom, rightBottom, leftBottom);
  head.Quad(leftBottom, rightBottom, rightTop, leftTop);
  head.Quad(tipBottom, leftBottom, leftTop, tipTop);
  head.Quad(rightBottom, tipBottom, tipTop, rightTop);
  const Mesh front = head.Build();
  const Mesh box = Box();
  // The scale applies before the move: the box becomes 0.4 wide and 0.5 long, then shifts to span
  // z from -0.5 to 0, where it meets the back of the head.
  return Merge({{&front, Mat4(1.0f)},
                {&box, glm::translate(Mat4(1.0f), Vec3(0, 0, -0.25f)) * glm::scale(Mat4(1.0f), Vec3(0.4f, 1, 0.5f))}});
}

Mesh Mesh::Merge(const std::vector<Part>& parts) {
  std::vector<Vec3> positions, normals;
  std::vector<std::uint32_t> indices;
  for (const Part& part : parts) {
    if (!part.mesh) continue;
    // Each part's indices count from its own first vertex, so they are shifted by the vertices
    // already gathered. In Pot the body has 120, so the lid's start at 120.
    const auto base = std::uint32_t(positions.size());
    const glm::mat3 linear(part.transform);
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling, and
    // outward under mirroring. It needs an invertible transform, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirroring transform turns the winding inside out; swap two corners to keep it.
    const bool mirrored = glm::determinant(linear) < 0;
    for (std::size_t i = 0; i < part.mesh->positions_.size(); ++i) {
      positions.push_back(Vec3(part.transform * Vec4(part.mesh->positions_[i], 1.0f)));
      normals.push_back(glm::normalize(normalMatrix * part.mesh->normals_[i]));
    }
    const auto& src = part.mesh->indices_;
    // Adding to i rather than subtracting from the unsigned size keeps an empty list from wrapping
    // round.
    for (std::size_t i = 0; i + 2 < src.size(); i += 3) {
      indices.push_back(base + src[i]);
      indices.push_back(base + src[mirrored ? i + 2 : i + 1]);
      indices.push_back(base + src[mirrored ? i + 1 : i + 2]);
    }
  }
  return Mesh(std::move(positions), std::move(normals), std::move(indices));
}

// The body spans y from -0.5 to 0.2, the lid from 0 to 0.4 with its lower half sunk in the body,
// and the knob from 0.38 to 0.5. The overlaps leave no gaps, and the whole stays within the unit
// cube.
Mesh Mesh::Pot() {
  const Mesh body = Cylinder(10), lid = Sphere(6, 10);
  auto place = [](const Vec3& at, const Vec3& size) {
    return glm::translate(Mat4(1.0f), at) * glm::scale(Mat4(1.0f), size);
  };
  return Merge({
      {&body, place({0, -0.15f, 0}, {0.8f, 0.7f, 0.8f})},
      {&lid, place({0, 0.2f, 0}, {0.8f, 0.4f, 0.8f})},
      {&body, place({0, 0.44f, 0}, {0.18f, 0.12f, 0.18f})},
  });
}

std::shared_ptr<Mesh> Mesh::Named(const std::string& name) { return AssetLibrary<Mesh>::Find(name); }

// Each name is checked separately, so a mesh already registered under one is kept and its built-in
// shape is not even generated.
void Mesh::RegisterBuiltins() {
  if (!AssetLibrary<Mesh>::Find("Box")) AssetLibrary<Mesh>::Add("Box", std::make_shared<Mesh>(Box()));
  if (!AssetLibrary<Mesh>::Find("Cylinder"))
    AssetLibrary<Mesh>::Add("Cylinder", std::make_shared<Mesh>(Cylinder(12)));
  if (!AssetLibrary<Mesh>::Find("Sphere"))
    AssetLibrary<Mesh>::Add("Sphere", std::make_shared<Mesh>(Sphere(8, 12)));
  if (!AssetLibrary<Mesh>::Find("Wedge")) AssetLibrary<Mesh>::Add("Wedge", std::make_shared<Mesh>(Wedge()));
  if (!AssetLibrary<Mesh>::Find("Plane")) AssetLibrary<Mesh>::Add("Plane", std::make_shared<Mesh>(Plane()));
  if (!AssetLibrary<Mesh>::Find("Pot")) AssetLibrary<Mesh>::Add("Pot", std::make_shared<Mesh>(Pot()));
  if (!AssetLibrary<Mesh>::Find("Cone")) AssetLibrary<Mesh>::Add("Cone", std::make_shared<Mesh>(Cone(8)));
  if (!AssetLibrary<Mesh>::Find("Disc")) AssetLibrary<Mesh>::Add("Disc", std::make_shared<Mesh>(Cylinder(32)));
  if (!AssetLibrary<Mesh>::Find("Flame")) AssetLibrary<Mesh>::Add("Flame", std::make_shared<Mesh>(Flame(10, 10)));
  if (!AssetLibrary<Mesh>::Find("Arrow")) AssetLibrary<Mesh>::Add("Arrow", std::make_shared<Mesh>(Arrow()));
}

}  // namespace grel
