/*
 * Static entry points that forward casts and gravity queries to the physics system of the current
 * world. Line and ray casts share one system call, differing in how they scale direction and
 * reach, and the LayerMask overloads just unwrap the mask.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace grel {
namespace {
PhysicsSystem* CurrentPhysics() {
  World* world = World::CurrentOrNull();
  PhysicsSystem* physics = world ? world->FindSystem<PhysicsSystem>() : nullptr;
  if (!physics) {
    // Shared by all worlds, so the warning is logged once per run.
    static bool warned = false;
    if (!warned) Log::Warning("A cast was made in a world without physics; it hits nothing");
    warned = true;
  }
  return physics;
}
}  // namespace

bool Physics::CastLine(const Vec3& start, const Vec3& end, CastHit& hit, std::uint32_t layerMask,
                       QueryTriggers triggers) {
  hit = {};
  PhysicsSystem* physics = CurrentPhysics();
  // The direction is unnormalised, so t runs from 0 at start to 1 at end; equal points hit
  // nothing.
  return physics && physics->Cast(start, end - start, 1.0f, hit, layerMask, triggers);
}

bool Physics::CastLine(const Vec3& start, const Vec3& end, CastHit& hit, LayerMask layerMask,
                       QueryTriggers triggers) {
  return CastLine(start, end, hit, layerMask.value, triggers);
}

bool Physics::CastRay(const Vec3& origin, const Vec3& direction, CastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
  hit = {};
  const float length = glm::length(direction);
  // Negated comparisons also reject NaN, which a plain <= 0 test would let through.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
  PhysicsSystem* physics = CurrentPhysics();
  // The default infinite distance becomes 100000 here, and with a unit direction t is in world
  // units.
  const float reach = std::min(maxDistance, kMaxRayDistance);
  return physics && physics->Cast(origin, direction / length, reach, hit, layerMask, triggers);
}

bool Physics::CastRay(const Vec3& origin, const Vec3& direction, CastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggers triggers) {
  return CastRay(origin, direction, hit, maxDistance, layerMask.value, triggers);
}

Vec3 Physics::Gravity() {
  World* world = World::CurrentOrNull();
  PhysicsSystem* physics = world ? world->FindSystem<PhysicsSystem>() : nullptr;
  return physics ? physics->Gravity() : Vec3(0, -9.81f, 0);
}

}  // namespace grel
