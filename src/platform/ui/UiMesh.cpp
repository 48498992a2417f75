/*
 * Builds triangles for shapes and text quads in drawing order. AddShape takes an outline and a fan
 * centre, turns both by the same angle and hands them to AddPolygon, which writes nine vertices
 * per edge. AddPolygon and AddTexturedQuad append their vertices first and then call Use, which
 * extends the last draw command or opens a new one. Everything appends, so a new frame has to
 * begin with Clear.
 */
#include "platform/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace grel {
namespace {

constexpr float kFringe = 1.0f;        // pixels over which an edge fades out
constexpr float kPixelsPerPoint = 3.0f;  // outline spacing along curves
constexpr float kMaxMiter = 2.0f;       // sharp tips get a fringe no longer than this

// The classic heart curve: x = 16 sin³t, y = 13 cos t − 5 cos 2t − 2 cos 3t − cos 4t.
// It is star-shaped about its origin, which is where its fan starts.
Vec2 HeartPoint(float t) {
  const float s = std::sin(t);
  return {16 * s * s * s, 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)};
}

struct HeartBounds {
  float minY, maxY;
};
// The vertical extent is found by sampling the curve, once, on first use. The horizontal one needs
// no search: 16 sin³t runs from -16 to 16.
const HeartBounds& Heart() {
  static const HeartBounds bounds = [] {
    HeartBounds b{1e9f, -1e9f};
    for (int i = 0; i <= 2000; ++i) {
      const float y = HeartPoint(2 * math::kPi * float(i) / 2000).y;
      b.minY = std::min(b.minY, y);
      b.maxY = std::max(b.maxY, y);
    }
    return b;
  }();
  return bounds;
}

// Stretches the curve to touch all four sides of the rect. Its extent above and below the origin
// differs, so the origin does not land on the rect's centre; FanCenter therefore maps it through
// here as well.
Vec2 HeartToRect(Vec2 p, const PixelRect& r) {
  const HeartBounds& b = Heart();
  return {r.min.x + (p.x / 16.0f * 0.5f + 0.5f) * r.size.x, r.min.y + (p.y - b.minY) / (b.maxY - b.minY) * r.size.y};
}

// A length of 90 pixels gives 30; the limits keep small curves round and large ones from growing
// without end.
int CurvePoints(float length, int least, int most) {
  return std::clamp(int(length / kPixelsPerPoint), least, most);
}

}  // namespace

void UiMesh::Clear() {
  vertices_.clear();
  commands_.clear();
}

void UiMesh::Vertex(Vec2 p, Vec2 uv, const Color& c, float alpha) {
  vertices_.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a * alpha});
}

// Expects the `added` vertices to be in place already, since it counts back from the end to find
// the first. A plain rectangle and then a text quad give {0, 0, 36} and {texture, 36, 6}; a second
// rectangle after the text opens a third command, because only neighbours merge and the drawing
// order must hold.
void UiMesh::Use(std::uint32_t texture, std::size_t added) {
  if (!commands_.empty() && commands_.back().texture == texture) {
    commands_.back().count += added;
    return;
  }
  commands_.push_back({texture, vertices_.size() - added, added});
}

std::vector<Vec2> UiMesh::Outline(UiShape shape, const PixelRect& r, float cornerRadius) {
  std::vector<Vec2> out;
  const Vec2 lo = r.min, hi = r.Max();
  switch (shape) {
    case UiShape::Rect:
      out = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
      break;
    case UiShape::RoundedRect: {
      // At most half the shorter side, so opposite corners cannot overlap: 50 in a 200 x 60 rect
      // becomes 30, and the short ends turn into half circles. Neighbouring arcs then meet in the
      // same point, which AddPolygon drops.
      const float radius = std::clamp(cornerRadius, 0.0f, std::min(r.size.x, r.size.y) * 0.5f);
      if (radius < 0.5f) return Outline(UiShape::Rect, r, 0);
      const int steps = CurvePoints(radius * math::kPi * 0.5f, 2, 32);
      const Vec2 centers[4] = {{hi.x - radius, lo.y + radius}, {hi.x - radius, hi.y - radius},
                               {lo.x + radius, hi.y - radius}, {lo.x + radius, lo.y + radius}};
      // Starts at the bottom right with the arc from -90 to 0 degrees and goes on
      // counter-clockwise; the straight sides arise between one arc's last point and the next
      // one's first.
      for (int corner = 0; corner < 4; ++corner) {
        const float start = -0.5f * math::kPi + corner * 0.5f * math::kPi;
        for (int i = 0; i <= steps; ++i) {
          const float a = start + 0.5f * math::kPi * float(i) / float(steps);
          out.push_back(centers[corner] + radius * Vec2(std::cos(a), std::sin(a)));
        }
      }
      break;
    }
    case UiShape::Circle: {
      const Vec2 c = r.Center(), half = r.size * 0.5f;
      // Pi times the sum of the half axes approximates the circumference: a 100 x 100 rect gives
      // about 314 pixels and so 104 points.
      const int n = CurvePoints(math::kPi * (half.x + half.y), 16, 256);
      for (int i = 0; i < n; ++i) {
        const float a = 2 * math::kPi * float(i) / float(n);
        out.push_back(c + Vec2(std::cos(a) * half.x, std::sin(a) * half.y));
      }
      break;
    }
    case UiShape::Arrow: {
      // A dart: the tip at the right, two barbs at the back and a notch between them.
      auto at = [&](float u, float v) { return Vec2(lo.x + u * r.size.x, lo.y + v * r.size.y); };
      out = {at(1.0f, 0.5f), at(0.12f, 0.96f), at(0.36f, 0.5f), at(0.12f, 0.04f)};
      break;
    }
    case UiShape::Heart: {
      const int n = CurvePoints(1.7f * (r.size.x + r.size.y), 48, 320);
      // Backwards along the curve, which runs clockwise.
      for (int i = 0; i < n; ++i) out.push_back(HeartToRect(HeartPoint(-2 * math::kPi * float(i) / float(n)), r));
      break;
    }
  }
  return out;
}

Vec2 UiMesh::FanCenter(UiShape shape, const PixelRect& rect) {
  if (shape == UiShape::Heart) return HeartToRect(Vec2(0.0f), rect);
  // Inside the dart and in sight of all its edges: just ahead of the notch.
  if (shape == UiShape::Arrow) return {rect.min.x + 0.6f * rect.size.x, rect.min.y + 0.5f * rect.size.y};
  return rect.Center();
}

void UiMesh::AddShape(UiShape shape, const PixelRect& rect, float cornerRadius, const Color& color,
                      float angleDegrees) {
  // Empty or invisible shapes add neither vertices nor a command, so they do not break up a run
  // either.
  if (rect.size.x <= 0 || rect.size.y <= 0 || color.a <= 0) return;
  std::vector<Vec2> outline = Outline(shape, rect, cornerRadius);
  Vec2 center = FanCenter(shape, rect);
  if (angleDegrees != 0) {
    const Vec2 pivot = rect.Center();
    const float c = std::cos(angleDegrees * math::kDeg2Rad), s = std::sin(angleDegrees * math::kDeg2Rad);
    auto turn = [&](Vec2 p) {
      const Vec2 d = p - pivot;
      return pivot + Vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    };
    for (Vec2& p : outline) p = turn(p);
    // The heart and the arrow have fan centres away from the pivot, so leaving this one unturned
    // could put it outside the turned outline.
    center = turn(center);
  }
  AddPolygon(outline, center, color);
}

void UiMesh::AddPolygon(const std::vector<Vec2>& outline, Vec2 center, const Color& color) {
  std::vector<Vec2> points;
  points.reserve(outline.size());
  // Points closer than a thousandth of a pixel are merged, the last with the first as well,
  // because an edge of no length cannot be normalised and would spread NaN into the vertices.
  for (Vec2 p : outline)
    if (points.empty() || glm::distance(points.back(), p) > 1e-3f) points.push_back(p);
  while (points.size() > 2 && glm::distance(points.back(), points.front()) <= 1e-3f) points.pop_back();
  const std::size_t n = points.size();
  if (n < 3) return;

  // Each point moves half the fringe in and half out along its corner's outward direction.
  std::vector<Vec2> inner(n), outer(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 prev = points[(i + n - 1) % n], here = points[i], next = points[(i + 1) % n];
    const Vec2 e0 = glm::normalize(here - prev), e1 = glm::normalize(next - here);
    // For a counter-clockwise outline these point outward: a bottom edge running right, (1, 0),
    // gives (0, -1). A clockwise outline would put the transparent rim inside.
    const Vec2 n0(e0.y, -e0.x), n1(e1.y, -e1.x);
    Vec2 normal = n0 + n1;
    const float length = glm::length(normal);
    // Where the outline doubles back on itself the two normals cancel out, so the first edge's
    // normal is used alone.
    normal = length > 1e-4f ? normal / length : n0;
    // Lengthens the offset at corners to keep the fringe equally wide along the edges. At a right
    // angle the dot product is 0.707 and the miter 1.414, so the point moves 0.707 along the
    // diagonal, half a pixel on each axis.
    const float miter = std::min(kMaxMiter, 1.0f / std::max(glm::dot(normal, n0), 1.0f / kMaxMiter));
    const Vec2 offset = normal * (0.5f * kFringe * miter);
    inner[i] = here - offset;
    outer[i] = here + offset;
  }

  const std::size_t before = vertices_.size();
  const Vec2 uv(0.5f);
  // Each edge gets one solid triangle from the centre and two more for the fringe, whose outer
  // vertices have alpha 0, so interpolation does the fading.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    Vertex(center, uv, color, 1);
    Vertex(inner[i], uv, color, 1);
    Vertex(inner[j], uv, color, 1);
    Vertex(inner[i], uv, color, 1);
    Vertex(outer[i], uv, color, 0);
    Vertex(outer[j], uv, color, 0);
    Vertex(inner[i], uv, color, 1);
    Vertex(outer[j], uv, color, 0);
    Vertex(inner[j], uv, color, 1);
  }
  Use(0, vertices_.size() - before);
}

void UiMesh::AddTexturedQuad(const PixelRect& r, std::uint32_t texture, const Color& color) {
  if (r.size.x <= 0 || r.size.y <= 0 || color.a <= 0) return;
  const Vec2 lo = r.min, hi = r.Max();
  // GL places the first uploaded row at v = 0, and that row is the top of the text, so the bottom
  // corners take v = 1.
  Vertex(lo, {0, 1}, color, 1);
  Vertex({hi.x, lo.y}, {1, 1}, color, 1);
  Vertex(hi, {1, 0}, color, 1);
  Vertex(lo, {0, 1}, color, 1);
  Vertex(hi, {1, 0}, color, 1);
  Vertex({lo.x, hi.y}, {0, 0}, color, 1);
  Use(texture, 6);
}

}  // namespace grel
