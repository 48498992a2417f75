/*
 * Scatters plant copies as children of this object, taking every choice from a small generator
 * that OnStart seeds from the position, `count` and `fromZ`.
 */
#include "traingame/Planter.h"

#include <cmath>

#include "platform/core/World.h"

namespace grel {

float Planter::Next() {
  // xorshift32: small, and the same on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The low 24 bits fit a float exactly, and the result can be exactly 1.
  return float(state_ & 0xFFFFFF) / float(0xFFFFFF);
}

void Planter::OnStart() {
  if (plants.empty() || count <= 0) return;
  const Vec3 at = GetTransform().Position();
  state_ = std::uint32_t(std::lround(at.z * 7.0f)) * 2654435761u ^ std::uint32_t(std::lround(at.x * 13.0f)) ^
           std::uint32_t(count) * 40503u ^ std::uint32_t(std::lround(fromZ * 3.0f)) * 97u;
  // Xorshift never leaves zero, so a zero seed would make every draw 0.
  if (state_ == 0) state_ = 1;
  Transform* self = &GetTransform();
  for (int i = 0; i < count; ++i) {
    // The remainder wraps a draw of exactly 1 back to the first template.
    const SceneObject* plant = plants[std::size_t(Next() * float(plants.size())) % plants.size()].Get();
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * (nearX + (farX - nearX) * Next());
    const float z = fromZ + (toZ - fromZ) * Next();
    const float yaw = 360.0f * Next();
    const float size = minScale + (maxScale - minScale) * Next();
    // Skipped only after the draws, so an empty template does not shift later plants.
    if (!plant) continue;
    SceneObject* copy = GetWorld()->Copy(*plant, self);
    Transform& t = copy->GetTransform();
    t.SetLocalPosition({x, 0, z});
    t.SetLocalEuler({0, yaw, 0});
    t.SetLocalScale(t.LocalScale() * size);
  }
}

}  // namespace grel
