#pragma once
// The physics world of one game world, on Bullet. The app creates one per world and adds it
// with world.AddSystem; colliders and rigid bodies join it as they are switched on.
//
// One physics step (after the step hooks), in this order:
//   1. colliders switched off since the last step leave; every collider and body whose
//      transform changed is brought to where its transform is now (only those: colliders at
//      rest cost nothing per step). Size, centre or trigger flag set in code take effect at the
//      next step for a collider just added or moved, else within a sweep of 32 colliders a step
//   2. Bullet advances one fixed step (a single substep)
//   3. drag: each dynamic body's velocity is multiplied by 1 / (1 + drag x step); dynamic
//      bodies are written back to their transforms
//   4. overlaps and contacts that began this step are gathered, and only then delivered
//      (trigger entered, then contact entered), so handlers may create, destroy or deactivate
//      anything; nothing is created or destroyed inside Bullet's callbacks
//
// Trigger entered: an overlap began in which one collider is a trigger and some side has a
// rigid body (kinematic counts). Contact entered: two solid colliders began to touch and one
// belongs to a dynamic body. Either goes to the behaviours of both colliders' objects and of
// the objects of the bodies they belong to, once per object for each pair. A collider switched
// off and on again between two steps keeps its overlaps; one that misses a step has left.
//
// Casts first bring up to date every collider whose transform changed since the last sync (a
// single comparison when nothing moved), so a collider moved this frame is hit where it is now.
//
// The system must outlive its world, or be taken out of it with world.RemoveSystem first.
#include <cstdint>
#include <memory>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace grel {

class Collider;
class Body;

class PhysicsSystem final : public WorldSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // Joins `world` (adding itself to its loop) and takes in the switched-on colliders and rigid
  // bodies it already has. Happens by itself on first use; one system serves one world.
  void Attach(World& world);

  void SimulatePhysics(World& world, float step) override;
  void ComponentDestroyed(Component& component) override;

  // The nearest hit of the ray origin + direction x t, t in [0, maxT] (what Physics' casts use).
  bool Cast(const Vec3& origin, const Vec3& direction, float maxT, CastHit& hit, std::uint32_t layerMask,
            QueryTriggers triggers);

  // World units per second squared; (0, -9.81, 0) by default.
  void SetGravity(const Vec3& gravity);
  Vec3 Gravity() const;
  int ColliderCount() const;

 private:
  friend class Collider;
  friend class Body;
  struct State;

  void AddCollider(Collider& collider);
  void ColliderSwitchedOn(Collider& collider);
  void ColliderSwitchedOff(Collider& collider);
  void AddBody(Body& body);
  void RemoveBody(Body& body);
  Body* BodyOf(const Collider& collider) const;

  std::unique_ptr<State> state_;
};

}  // namespace grel
