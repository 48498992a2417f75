#pragma once
// Casts against the physics world of World::Current(). Each returns the nearest collider hit on
// the layers of `layerMask`; disabled colliders and colliders of inactive objects are never hit,
// and neither is a collider the cast starts inside. A collider moved since the last physics step
// is hit where its transform is now.
#include <cstdint>
#include <limits>

#include "platform/core/Layers.h"
#include "platform/physics/CastHit.h"

namespace grel {

// Whether casts hit trigger volumes. The game's barrier and ground casts rely on hitting them
// (a pot's part on the barrier layer may be a trigger), so they do by default.
enum class QueryTriggers { Collide, Ignore };

struct Physics {
  // Rays are cut at this many world units.
  static constexpr float kMaxRayDistance = 100000.0f;

  // The nearest collider on the segment from `start` to `end` (world units). `hit` is cleared
  // when nothing is hit.
  static bool CastLine(const Vec3& start, const Vec3& end, CastHit& hit, std::uint32_t layerMask = Layers::kAll,
                       QueryTriggers triggers = QueryTriggers::Collide);
  static bool CastLine(const Vec3& start, const Vec3& end, CastHit& hit, LayerMask layerMask,
                       QueryTriggers triggers = QueryTriggers::Collide);
  // The nearest collider along `direction` (any length but zero) within `maxDistance` world units.
  static bool CastRay(const Vec3& origin, const Vec3& direction, CastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = Layers::kAll, QueryTriggers triggers = QueryTriggers::Collide);
  static bool CastRay(const Vec3& origin, const Vec3& direction, CastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggers triggers = QueryTriggers::Collide);
  // Of the current world's physics (world units per second squared).
  static Vec3 Gravity();
};

}  // namespace grel
