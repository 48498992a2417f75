/*
 * Poses a coin from the world's clock. OnStart fixes a phase from the coin's cell and a start
 * time, and Turn rebuilds the whole pose from these on each frame, so no drift builds up.
 */
#include "tiles/CoinSpin.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "tiles/SlabLook.h"

namespace grel {

void CoinSpin::OnStart() {
  // The remainder stays below 1024, so the phase stays below a full turn; a remainder of 512 gives
  // pi.
  phase_ = float(SlabLook::CellHash(GetTransform().Position()) % 1024u) / 1024.0f * 2.0f * math::kPi;
  // Counted from its own start, so that a run played again shows each coin as it was.
  startedAt_ = GetWorld()->Now();
  Turn();
}

void CoinSpin::Turn() {
  Transform& self = GetTransform();
  Transform* holder = self.Parent();
  Vec3 facing = holder ? holder->Forward() : Vec3(0, 0, 1);
  if (const Camera* camera = Camera::PrimaryOf(*GetWorld())) {
    Vec3 toCamera = camera->GetTransform().Position() - self.Position();
    toCamera.y = 0;
    // With the camera straight overhead there is no level direction to normalize, so the holder's
    // forward stays in use.
    if (glm::length(toCamera) > 1e-3f) facing = glm::normalize(toCamera);
  }
  facing.y = 0;
  if (glm::length(facing) < 1e-3f) facing = Vec3(0, 0, 1);
  const float now = float(GetWorld()->Now() - startedAt_);
  const float turn = period > 0 ? swing * std::sin(2.0f * math::kPi * now / period + phase_) : 0.0f;
  const float rise = bobPeriod > 0 ? bob * std::sin(2.0f * math::kPi * now / bobPeriod + phase_) : 0.0f;
  self.SetRotation(math::LookRotation(glm::normalize(facing)) * math::AngleAxis(turn, {0, 1, 0}) *
                   math::AngleAxis(-lean, {1, 0, 0}));
  self.SetLocalPosition({0, rise, 0});
}

}  // namespace grel
