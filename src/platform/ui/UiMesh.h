#pragma once
// The triangles of one interface frame, built on the CPU with no GL: filled shapes as fans
// from their centre with a one-pixel fringe fading to transparent (smooth edges without
// multisampling), and textured quads for text. Runs of triangles that share a texture become
// one draw command.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/PixelRect.h"
#include "platform/ui/UiImage.h"

namespace grel {

struct UiVertex {
  float x, y;  // pixels, origin bottom-left
  float u, v;
  float r, g, b, a;
};

struct UiDrawCommand {
  std::uint32_t texture;  // a GL texture name; 0 is the plain white one
  std::size_t first, count;
};

class UiMesh {
 public:
  void Clear();
  // A shape filling `rect`, turned `angleDegrees` counter-clockwise about its centre;
  // cornerRadius in pixels (RoundedRect).
  void AddShape(UiShape shape, const PixelRect& rect, float cornerRadius, const Color& color, float angleDegrees = 0);
  // A closed outline, counter-clockwise, every point visible from `center` (a star-shaped
  // polygon), filled with a soft one-pixel edge.
  void AddPolygon(const std::vector<Vec2>& outline, Vec2 center, const Color& color);
  // A quad showing the texture's coverage (0..1 from its red channel) in `color`; the
  // texture's first row is the quad's top.
  void AddTexturedQuad(const PixelRect& rect, std::uint32_t texture, const Color& color);

  // The outline of a shape in `rect`, counter-clockwise, and the point its fan starts from.
  static std::vector<Vec2> Outline(UiShape shape, const PixelRect& rect, float cornerRadius);
  static Vec2 FanCenter(UiShape shape, const PixelRect& rect);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<UiDrawCommand>& Commands() const { return commands_; }

 private:
  void Vertex(Vec2 p, Vec2 uv, const Color& c, float alpha);
  void Use(std::uint32_t texture, std::size_t vertices);

  std::vector<UiVertex> vertices_;
  std::vector<UiDrawCommand> commands_;
};

}  // namespace grel
