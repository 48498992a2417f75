#pragma once
// The physics world of one game world, on Bullet. Each physics step (after the step hooks): the
// colliders that moved are brought to their transforms, drag is applied, the simulation advances
// one fixed step, dynamic bodies are written back to their transforms, and the overlaps that
// began are delivered as trigger and contact notifications. Casts see colliders where their
// transforms are now.
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace grel {

class Collider;
class Rigidbody;

class PhysicsSystem final : public WorldSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // Joins the world's loop and takes in the colliders it already has.
  void Attach(World& world);

  void SimulatePhysics(World& world, float step) override;
  void ComponentDestroyed(Component& component) override;

  bool Cast(const Vec3& from, const Vec3& to, RaycastHit& hit, std::uint32_t layerMask, QueryTriggers triggers);
  void SetGravity(const Vec3& gravity);
  Vec3 Gravity() const { return gravity_; }
  int ColliderCount() const { return int(entries_.size()); }

  // Kept up to date by colliders and rigid bodies as they are switched on and off.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RigidbodyChanged(Rigidbody& body);

  struct Entry;

 private:
  struct Bullet;
  void SyncMoved();
  void Sync(Entry& e);
  void WriteBack(Entry& e);
  void Rebuild(Entry& e);
  void GatherAndDeliver(World& world);

  std::unique_ptr<Bullet> bullet_;
  std::unordered_map<const Collider*, std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  unsigned long long syncedGlobalVersion_ = 0;
  int insertedSinceBalance_ = 0;
  Vec3 gravity_{0, -9.81f, 0};
  // Pairs of entry ids that overlapped at the end of the last step.
  std::set<std::pair<std::uint64_t, std::uint64_t>> touching_;
};

}  // namespace grel
