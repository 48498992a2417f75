/*
 * Turns a cell's board position into one hash and cuts it into three separate 10-bit slices, for
 * wear, colour lean and sink depth. Nothing random is stored, so the same cell gets the same look
 * each time Apply runs.
 */
#include "tiles/SlabLook.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshDrawer.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// 0 to 1 from 10 bits of the hash, starting at `shift`.
float Unit(std::uint32_t h, int shift) { return float((h >> shift) & 1023u) / 1023.0f; }

}  // namespace

std::uint32_t SlabLook::CellHash(const Vec3& p) {
  const float size = PatternSettings::tiledSize > 0 ? PatternSettings::tiledSize : 1.0f;
  // Rounding to the nearest cell makes nearby points agree; the signed step keeps negative cells
  // well defined when they wrap to unsigned.
  const auto x = std::uint32_t(std::int32_t(std::lround(p.x / size)));
  const auto z = std::uint32_t(std::int32_t(std::lround(p.z / size)));
  return Mix(x * 0x9e3779b1u ^ Mix(z + 0x632be5abu));
}

Color SlabLook::TintAt(const Vec3& p) const {
  const std::uint32_t h = CellHash(p);
  // Most slabs near the material's own shade, a few clearly worn.
  const float worn = Unit(h, 0);
  // Squaring favours small values: with shade 0.1, a worn of 0.5 darkens by just 0.025.
  const float brightness = 1.0f - shade * worn * worn;
  // Maps the slice to -warmth up to +warmth. A lean of 0.04 scales blue by 0.96 and green by 0.99,
  // and leaves red alone.
  const float lean = warmth * (2.0f * Unit(h, 10) - 1.0f);
  const float r = brightness * (1.0f - std::max(-lean, 0.0f));
  const float b = brightness * (1.0f - std::max(lean, 0.0f));
  return {r, brightness * (1.0f - 0.25f * std::fabs(lean)), b, 1.0f};
}

float SlabLook::DropAt(const Vec3& p) const { return Unit(CellHash(p), 20); }

void SlabLook::Apply() {
  const Vec3 at = GetTransform().Position();
  const Color tint = TintAt(at);
  for (const auto& part : shaded)
    if (part) part->tint = tint;
  if (!top) return;
  // The rest place is taken once, before the first sink; taking it again would add a new drop to
  // the old one.
  if (!haveRest_) {
    topRest_ = top->LocalPosition();
    haveRest_ = true;
  }
  top->SetLocalPosition(topRest_ - Vec3(0, drop * DropAt(at), 0));
}

}  // namespace grel
