#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace grel {
namespace {
PhysicsSystem* Current() {
  World* world = World::CurrentOrNull();
  return world ? world->FindSystem<PhysicsSystem>() : nullptr;
}
constexpr float kLongestRay = 1e6f;
}  // namespace

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, std::uint32_t layerMask,
                       QueryTriggers triggers) {
  PhysicsSystem* physics = Current();
  return physics && physics->Cast(start, end, hit, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
  PhysicsSystem* physics = Current();
  float len = glm::length(direction);
  if (!physics || len <= 0 || !(maxDistance > 0)) return false;
  Vec3 end = origin + direction / len * std::min(maxDistance, kLongestRay);
  return physics->Cast(origin, end, hit, layerMask, triggers);
}

Vec3 Physics::Gravity() {
  PhysicsSystem* physics = Current();
  return physics ? physics->Gravity() : Vec3(0, -9.81f, 0);
}

}  // namespace grel
