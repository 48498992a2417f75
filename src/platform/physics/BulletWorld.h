#pragma once
// The Bullet objects of one physics world and the broadphase groups that decide which pairs of
// objects are ever looked at. Standing volumes are never paired with each other, so a board of
// thousands of boxes costs nothing per step until a body comes near.
#include <btBulletDynamicsCommon.h>

namespace grel {

// Broadphase groups; a pair is formed only when each side's group is in the other's mask.
enum BulletGroup : int {
  kStaticSolid = 1 << 6,
  kStaticTrigger = 1 << 7,
  kKinematicSolid = 1 << 8,
  kDynamicSolid = 1 << 9,
  kBodyTrigger = 1 << 10,
};
// Solid pairs need a dynamic side (contacts); trigger pairs need a body on some side.
constexpr int kStaticSolidMask = kDynamicSolid | kBodyTrigger;
constexpr int kStaticTriggerMask = kDynamicSolid | kKinematicSolid | kBodyTrigger;
constexpr int kKinematicSolidMask = kDynamicSolid | kStaticTrigger | kBodyTrigger;
constexpr int kDynamicSolidMask = kStaticSolid | kStaticTrigger | kKinematicSolid | kDynamicSolid | kBodyTrigger;
constexpr int kBodyTriggerMask = kDynamicSolidMask;

// Triggers never reach Bullet's narrow phase: their overlaps are tested exactly after the step.
class TriggerlessDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

struct BulletWorld {
  btDefaultCollisionConfiguration configuration;
  TriggerlessDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  BulletWorld() {
    // Only moving objects refresh their bounds each step; standing ones are refreshed when moved.
    world.setForceUpdateAllAabbs(false);
    // The tree of unmoving objects is rebuilt whole when it changed a lot (PhysicsSystem); its
    // share of per-step upkeep would otherwise grow with the board.
    broadphase.m_fupdates = 0;
  }
};

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat FromBullet(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace grel
