#pragma once
// Casts against the physics world of the current world. Disabled colliders and colliders on
// inactive objects are never hit. Triggers are hit unless asked otherwise.
#include <cstdint>
#include <limits>

#include "platform/core/Layers.h"
#include "platform/physics/RaycastHit.h"

namespace grel {

enum class QueryTriggers { Collide, Ignore };

struct Physics {
  // The nearest collider on the segment from start to end (world units).
  static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, std::uint32_t layerMask = Layers::kAll,
                       QueryTriggers triggers = QueryTriggers::Collide);
  // The nearest collider along a ray, up to maxDistance world units.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = Layers::kAll, QueryTriggers triggers = QueryTriggers::Collide);
  static Vec3 Gravity();
};

}  // namespace grel
