#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CastIndex.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/PairTracker.h"
#include "platform/physics/Body.h"

namespace grel {
namespace {
// Trigger volumes must share more than this depth (world units): boxes of neighbouring cells
// that only touch do not overlap.
constexpr float kOverlapSlop = 1e-4f;
// Contact points this far apart or closer count as touching.
constexpr float kContactDistance = 0.01f;
constexpr float kMinMass = 1e-4f;

btTransform Frame(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
btTransform Frame(const OrientedBox& box) { return Frame(box.center, box.Rotation()); }

// Changes when the object or any ancestor gets a new parent.
std::uintptr_t Lineage(const Transform& t) {
  std::uintptr_t h = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) h = h * 1000003u ^ reinterpret_cast<std::uintptr_t>(p);
  return h;
}

std::unique_ptr<btBoxShape> MakeBox(const Vec3& half) {
  auto shape = std::make_unique<btBoxShape>(ToBullet(half));
  // Bullet only meets these boxes in its box-box test, which needs no rounding margin.
  shape->setMargin(0);
  shape->setImplicitShapeDimensions(ToBullet(half));
  return shape;
}
}  // namespace

// A collider in the physics world. Standing colliders and all triggers are collision objects of
// their own; the solid colliders of a rigid body are parts of the body's compound shape.
struct ColliderSlot {
  Collider* collider = nullptr;  // null: a free slot
  Transform* transform = nullptr;
  std::uintptr_t lineage = 0;
  int body = -1;
  int nextOnTransform = -1;  // the next collider on the same transform (its follower mark is the first)
  unsigned long long castSeen = 0;  // the transform's version when last placed for casts
  bool worldStale = false;          // moved for casts, its box not worked out yet
  bool trigger = false;
  bool off = false;     // switched off since the last step; leaves at the next one
  bool queued = false;  // in the list of those switched off
  bool fresh = false;   // added since the last step
  bool pending = false;  // in the list of those to follow at the next step
  bool part = false;    // in the body's compound
  Vec3 center{0}, size{0};
  OrientedBox world;   // where it is: what casts and overlaps test
  OrientedBox placed;  // where its collision object of its own is in Bullet
  OrientedBox local;   // in its body's frame
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCollisionObject> object;
};

struct BodySlot {
  Body* component = nullptr;  // null: a free slot
  Transform* transform = nullptr;
  unsigned long long version = 0;
  bool kinematic = false;
  bool gravity = true;
  float mass = 1;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 velocityBefore{0};  // at the start of the last step, for contacts
  std::vector<int> colliders;
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> body;
};

// One delivery of a notification to one object.
struct Notice {
  Ref<SceneObject> target;
  Ref<Collider> other;
  bool contact = false;
  Contact details;
};

// Resting colliders whose fields are checked for changes made in code, per step.
constexpr int kSweepPerStep = 32;

struct PhysicsSystem::State {
  PhysicsSystem& owner;
  World* world = nullptr;
  BulletWorld bullet;
  Vec3 gravity{0, -9.81f, 0};
  std::deque<ColliderSlot> slots;  // a deque: growing never moves the slots
  std::deque<BodySlot> bodies;
  std::vector<int> freeSlots, freeBodies, switchedOff;
  std::vector<int> fresh;  // added since the last step: their fields are often set just after
  // Per slot, the transform watched and its version when last placed: kept apart from the slots
  // so that looking for moved colliders walks two small arrays.
  std::vector<const Transform*> watched;
  std::vector<unsigned long long> seen;
  std::vector<const Transform*> moved;  // scratch: the world's moved transforms of one sync
  // Colliders whose transforms moved since the last step, taken from the world's list before
  // a cast: the step brings them to Bullet. Slots, not transforms, as a transform may go first.
  std::vector<int> pending;
  int sweep = 0;  // where the look for changed fields of resting colliders goes on next
  CastIndex casts;
  // Standing colliders in the broadphase, and how many were added or moved since its tree of
  // unmoving objects was last rebuilt (Bullet's own upkeep of that tree is too slow for boards
  // laid out cell by cell, which it would grow into long chains).
  int standing = 0, standingChanges = 0, quietSteps = 0;
  bool standingMoved = false;
  int liveSlots = 0;
  unsigned long long syncedClock = 0;  // Transform::GlobalVersion() when last brought up to date
  const Body* leaving = nullptr;  // the body being taken out, which colliders must not join
  PairTracker overlaps, contacts;

  explicit State(PhysicsSystem& o) : owner(o) { bullet.world.setGravity(ToBullet(gravity)); }

  ~State() {
    for (int s = 0; s < int(slots.size()); ++s)
      if (slots[s].collider) {
        TakeOut(s);
        slots[s].transform->SetFollowerMark(-1);
        slots[s].collider->system_ = nullptr;
        slots[s].collider->slot_ = -1;
      }
    for (BodySlot& b : bodies)
      if (b.component) {
        bullet.world.removeRigidBody(b.body.get());
        b.component->system_ = nullptr;
        b.component->slot_ = -1;
      }
  }

  // ---------------------------------------------------------------- bodies

  static int GroupOf(const BodySlot& b) { return b.kinematic ? kKinematicSolid : kDynamicSolid; }
  static int MaskOf(const BodySlot& b) { return b.kinematic ? kKinematicSolidMask : kDynamicSolidMask; }

  int AddBody(Body& rb) {
    int index;
    if (!freeBodies.empty()) {
      index = freeBodies.back();
      freeBodies.pop_back();
    } else {
      index = int(bodies.size());
      bodies.emplace_back();
    }
    BodySlot& b = bodies[index];
    b.component = &rb;
    b.transform = &rb.GetTransform();
    b.version = b.transform->Version();
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.mass = std::max(rb.mass, kMinMass);
    b.position = b.transform->Position();
    b.rotation = b.transform->Rotation();
    b.colliders.clear();
    b.shape = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : b.mass, nullptr, b.shape.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(-1);
    b.body->setUserIndex2(index);
    // Drag is ours; Bullet's own damping stays off.
    b.body->setDamping(0, 0);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    b.body->setCenterOfMassTransform(Frame(b.position, b.rotation));
    ApplyKind(b);
    bullet.world.addRigidBody(b.body.get(), GroupOf(b), MaskOf(b));
    ApplyGravity(b);
    if (!b.kinematic) b.body->setLinearVelocity(ToBullet(rb.velocity_));
    rb.system_ = &owner;
    rb.slot_ = index;
    // Colliders already in the world below it may now be its parts.
    for (Collider* c : rb.GetSceneObject().FindAllInChildren<Collider>(true))
      if (c->system_ == &owner) Reassign(c->slot_);
    return index;
  }

  void ApplyKind(BodySlot& b) {
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    UpdateMass(b);
  }

  void UpdateMass(BodySlot& b) {
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic && b.shape->getNumChildShapes() > 0) b.shape->calculateLocalInertia(b.mass, inertia);
    b.body->setMassProps(b.kinematic ? 0 : b.mass, inertia);
    b.body->updateInertiaTensor();
  }

  void ApplyGravity(BodySlot& b) {
    int flags = b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!b.gravity) flags |= BT_DISABLE_WORLD_GRAVITY;
    b.body->setFlags(flags);
    b.body->setGravity(b.gravity && !b.kinematic ? ToBullet(gravity) : btVector3(0, 0, 0));
  }

  // After parts came or went: bounds, mass distribution, sweep size, and contact caches (their
  // points name parts by index, which has just changed).
  void ShapeChanged(BodySlot& b) {
    b.shape->recalculateLocalAabb();
    UpdateMass(b);
    float smallest = 0;
    for (int i = 0; i < b.shape->getNumChildShapes(); ++i) {
      const btVector3 h = static_cast<btBoxShape*>(b.shape->getChildShape(i))->getHalfExtentsWithMargin();
      const float m = std::min({float(h.x()), float(h.y()), float(h.z())});
      smallest = i == 0 ? m : std::min(smallest, m);
    }
    // A body moving more than its own half thickness in a step is swept, so it cannot tunnel.
    b.body->setCcdMotionThreshold(smallest > 0 ? smallest : 0);
    b.body->setCcdSweptSphereRadius(0.9f * smallest);
    if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
      bullet.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &bullet.dispatcher);
    bullet.world.updateSingleAabb(b.body.get());
  }

  void RemoveBody(Body& rb) {
    const int index = rb.slot_;
    BodySlot& b = bodies[index];
    leaving = &rb;
    const std::vector<int> members = b.colliders;
    for (int s : members) {
      Collider* c = slots[s].collider;
      if (slots[s].off || c->IsDestroyRequested() || c->GetSceneObject().IsDestroyRequested()) FreeSlot(s);
      else Rehome(s, FindBody(*c));
    }
    leaving = nullptr;
    bullet.world.removeRigidBody(b.body.get());
    b.body.reset();
    b.shape.reset();
    b.colliders.clear();
    b.component = nullptr;
    rb.system_ = nullptr;
    rb.slot_ = -1;
    freeBodies.push_back(index);
  }

  // The nearest switched-on rigid body at or above the collider; registers one that is on but
  // has not been seen yet (its own enable hook may come later in its object's list).
  int FindBody(const Collider& c) {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
      Body* rb = t->GetSceneObject().GetComponent<Body>();
      if (!rb || rb == leaving) continue;
      if (rb->system_ == &owner) return rb->slot_;
      if (rb->IsActiveAndEnabled()) return AddBody(*rb);
    }
    return -1;
  }

  // Brings a body to its transform: kinematic bodies get their velocity from the move at the
  // next step; a dynamic one is simply put there, keeping its velocity.
  void MoveBody(BodySlot& b) {
    b.position = b.transform->Position();
    b.rotation = b.transform->Rotation();
    b.version = b.transform->Version();
    const btTransform t = Frame(b.position, b.rotation);
    b.body->setWorldTransform(t);
    if (!b.kinematic) b.body->setInterpolationWorldTransform(t);
    bullet.world.updateSingleAabb(b.body.get());
  }

  void SyncBodySettings(BodySlot& b) {
    const Body& rb = *b.component;
    const float mass = std::max(rb.mass, kMinMass);
    if (rb.isKinematic != b.kinematic) {
      bullet.world.removeRigidBody(b.body.get());
      b.kinematic = rb.isKinematic;
      b.mass = mass;
      ApplyKind(b);
      bullet.world.addRigidBody(b.body.get(), GroupOf(b), MaskOf(b));
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
      ApplyGravity(b);
      ShapeChanged(b);
    } else if (mass != b.mass) {
      b.mass = mass;
      UpdateMass(b);
    }
    if (rb.useGravity != b.gravity) {
      b.gravity = rb.useGravity;
      ApplyGravity(b);
    }
  }

  // ---------------------------------------------------------------- colliders

  int AddCollider(Collider& c) {
    // Its body first: registering a body takes in the colliders already known below it.
    const int body = FindBody(c);
    int s;
    if (!freeSlots.empty()) {
      s = freeSlots.back();
      freeSlots.pop_back();
    } else {
      s = int(slots.size());
      slots.emplace_back();
    }
    ColliderSlot& slot = slots[s];
    slot.collider = &c;
    slot.transform = &c.GetTransform();
    slot.off = slot.queued = false;
    if (int(watched.size()) <= s) {
      watched.resize(s + 1, nullptr);
      seen.resize(s + 1, 0);
    }
    watched[s] = slot.transform;
    slot.nextOnTransform = slot.transform->FollowerMark();
    slot.transform->SetFollowerMark(s);
    c.system_ = &owner;
    c.slot_ = s;
    ++liveSlots;
    slot.lineage = Lineage(*slot.transform);
    slot.body = body;
    if (body >= 0) bodies[body].colliders.push_back(s);
    Place(s);
    slot.fresh = true;
    fresh.push_back(s);
    return s;
  }

  bool FieldsChanged(const ColliderSlot& slot) const {
    const Collider& c = *slot.collider;
    return c.isTrigger != slot.trigger || c.center != slot.center || c.LocalSize() != slot.size;
  }

  void Refit(int s) {
    slots[s].lineage = Lineage(*slots[s].transform);
    Rehome(s, FindBody(*slots[s].collider));
  }

  // A collider made in code gets its size and trigger flag right after it was added; casts of
  // the same frame must see them. Changes to older colliders wait for the next step.
  void CheckFresh() {
    for (int s : fresh)
      if (slots[s].collider && slots[s].fresh && FieldsChanged(slots[s])) Refit(s);
  }

  // Puts a collider into Bullet where its transform says, as a part or an object of its own.
  void Place(int s) {
    ColliderSlot& slot = slots[s];
    Collider& c = *slot.collider;
    slot.trigger = c.isTrigger;
    slot.center = c.center;
    slot.size = c.LocalSize();
    seen[s] = slot.castSeen = slot.transform->Version();
    slot.world = slot.placed = OrientedBox::FromMatrix(slot.transform->LocalToWorld(), slot.center, slot.size);
    slot.worldStale = false;
    Index(s);
    if (!slot.shape) slot.shape = MakeBox(slot.world.half);
    else slot.shape->setImplicitShapeDimensions(ToBullet(slot.world.half));
    slot.shape->setUserIndex(s);
    BodySlot* body = slot.body >= 0 ? &bodies[slot.body] : nullptr;
    if (body) slot.local = slot.world.Relative(body->position, body->rotation);
    slot.part = body && !slot.trigger;
    if (slot.part) {
      slot.object.reset();
      body->shape->addChildShape(Frame(slot.local), slot.shape.get());
      ShapeChanged(*body);
      return;
    }
    if (!slot.object) slot.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *slot.object;
    o.setCollisionShape(slot.shape.get());
    o.setUserIndex(s);
    o.setUserIndex2(-1);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (slot.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setWorldTransform(Frame(slot.world));
    // Its bounds are refreshed when it moves, never by Bullet's per-step pass.
    o.forceActivationState(ISLAND_SLEEPING);
    const int group = body ? kBodyTrigger : slot.trigger ? kStaticTrigger : kStaticSolid;
    const int mask = body ? kBodyTriggerMask : slot.trigger ? kStaticTriggerMask : kStaticSolidMask;
    if (body) {
      bullet.world.addCollisionObject(&o, group, mask);
      bullet.world.updateSingleAabb(&o);
      return;
    }
    // A standing collider lives in the broadphase alone, outside Bullet's list of objects, which
    // each step walks whole (bounds, islands, saved states): a board at rest then costs nothing.
    btVector3 min, max;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
    o.setBroadphaseHandle(
        bullet.broadphase.createProxy(min, max, o.getCollisionShape()->getShapeType(), &o, group, mask, &bullet.dispatcher));
    ++standing;
    StandingMoved();
  }

  void RemoveStanding(btCollisionObject& o) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    bullet.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &bullet.dispatcher);
    bullet.broadphase.destroyProxy(proxy, &bullet.dispatcher);
    o.setBroadphaseHandle(nullptr);
  }

  void StandingMoved() {
    ++standingChanges;
    standingMoved = true;
  }

  // Rebuilds the tree of unmoving objects once many joined it and none moved for a while (so
  // that all have settled in it): casts stay a short walk down a balanced tree.
  void KeepStandingTreeBalanced() {
    quietSteps = standingMoved ? 0 : quietSteps + 1;
    standingMoved = false;
    if (standingChanges < std::max(64, standing / 2) || quietSteps < 2) return;
    bullet.broadphase.m_sets[1].optimizeTopDown(8);
    standingChanges = 0;
  }

  int PartIndex(const BodySlot& b, const btCollisionShape* shape) const {
    for (int i = 0; i < b.shape->getNumChildShapes(); ++i)
      if (b.shape->getChildShape(i) == shape) return i;
    return -1;
  }

  void TakeOut(int s) {
    ColliderSlot& slot = slots[s];
    if (slot.part) {
      BodySlot& b = bodies[slot.body];
      const int i = PartIndex(b, slot.shape.get());
      if (i >= 0) b.shape->removeChildShapeByIndex(i);
      ShapeChanged(b);
      slot.part = false;
    } else if (slot.object && slot.object->getBroadphaseHandle()) {
      if (slot.body < 0) {
        RemoveStanding(*slot.object);
        --standing;
      } else {
        bullet.world.removeCollisionObject(slot.object.get());
      }
    }
  }

  void Rehome(int s, int body) {
    ColliderSlot& slot = slots[s];
    TakeOut(s);
    if (slot.body >= 0) {
      auto& list = bodies[slot.body].colliders;
      list.erase(std::remove(list.begin(), list.end(), s), list.end());
    }
    slot.body = body;
    if (body >= 0) bodies[body].colliders.push_back(s);
    Place(s);
  }

  void Reassign(int s) {
    const int body = FindBody(*slots[s].collider);
    if (body != slots[s].body) Rehome(s, body);
  }

  void FreeSlot(int s) {
    ColliderSlot& slot = slots[s];
    TakeOut(s);
    if (slot.body >= 0) {
      auto& list = bodies[slot.body].colliders;
      list.erase(std::remove(list.begin(), list.end(), s), list.end());
    }
    overlaps.Forget(s);
    contacts.Forget(s);
    casts.Remove(s);
    Unfollow(s);
    slot.collider->system_ = nullptr;
    slot.collider->slot_ = -1;
    slot.collider = nullptr;
    slot.transform = nullptr;
    watched[s] = nullptr;
    slot.object.reset();
    slot.shape.reset();
    slot.body = -1;
    --liveSlots;
    freeSlots.push_back(s);
  }

  // Takes the collider off its transform's chain of followers.
  void Unfollow(int s) {
    ColliderSlot& slot = slots[s];
    if (slot.transform->FollowerMark() == s) {
      slot.transform->SetFollowerMark(slot.nextOnTransform);
    } else {
      int at = slot.transform->FollowerMark();
      while (at >= 0 && slots[at].nextOnTransform != s) at = slots[at].nextOnTransform;
      if (at >= 0) slots[at].nextOnTransform = slot.nextOnTransform;
    }
    slot.nextOnTransform = -1;
  }

  // Enters or moves the collider in what casts look through, where its transform is now.
  void Index(int s) {
    ColliderSlot& slot = slots[s];
    Vec3 min, max;
    OrientedBox::BoundsOf(slot.transform->LocalToWorld(), slot.center, slot.size, min, max);
    casts.Place(s, min, max, slot.body >= 0);
  }

  // Between steps: where casts see the collider, and nothing else; Bullet waits for the step.
  // Its box is worked out only when a cast meets it: most moved colliders are met by none.
  void PlaceForCasts(int s) {
    ColliderSlot& slot = slots[s];
    slot.castSeen = slot.transform->Version();
    slot.worldStale = true;
    Index(s);
  }

  const OrientedBox& WorldBox(ColliderSlot& slot) {
    if (slot.worldStale) {
      slot.world = OrientedBox::FromMatrix(slot.transform->LocalToWorld(), slot.center, slot.size);
      slot.worldStale = false;
    }
    return slot.world;
  }

  // Brings a collider whose transform changed to where it is now.
  void Follow(int s) {
    ColliderSlot& slot = slots[s];
    const std::uintptr_t lineage = Lineage(*slot.transform);
    if (lineage != slot.lineage) {
      slot.lineage = lineage;
      const int body = FindBody(*slot.collider);
      if (body != slot.body) {
        Rehome(s, body);
        return;
      }
    }
    const OrientedBox box = OrientedBox::FromMatrix(slot.transform->LocalToWorld(), slot.center, slot.size);
    seen[s] = slot.castSeen = slot.transform->Version();
    slot.world = box;
    slot.worldStale = false;
    Index(s);
    // A transform that changed without moving (a new parent keeping the world place) asks Bullet
    // for nothing: each update there moves the object to Bullet's tree of moving objects.
    const bool resized = ToBullet(box.half) != slot.shape->getImplicitShapeDimensions();
    if (resized) slot.shape->setImplicitShapeDimensions(ToBullet(box.half));
    if (slot.body >= 0) {
      BodySlot& b = bodies[slot.body];
      const OrientedBox local = box.Relative(b.position, b.rotation);
      const bool shifted = !(local == slot.local);
      slot.local = local;
      if (slot.part) {
        if (!shifted && !resized) return;
        const int i = PartIndex(b, slot.shape.get());
        if (i >= 0) b.shape->updateChildTransform(i, Frame(slot.local), true);
        if (resized) ShapeChanged(b);
        else bullet.world.updateSingleAabb(b.body.get());
        return;
      }
    }
    if (!resized && box == slot.placed) return;
    slot.placed = box;
    slot.object->setWorldTransform(Frame(box));
    bullet.world.updateSingleAabb(slot.object.get());
    if (slot.body < 0) StandingMoved();
  }

  // At a step: colliders switched off leave, changed fields and body settings take effect, and
  // everything whose transform changed since it was last placed goes where it is now.
  void Sync() {
    const std::vector<int> off = std::move(switchedOff);
    switchedOff.clear();
    for (int s : off) {
      slots[s].queued = false;
      if (slots[s].collider && slots[s].off) FreeSlot(s);
    }
    for (BodySlot& b : bodies)
      if (b.component) SyncBodySettings(b);
    CheckFresh();
    for (int s : fresh) slots[s].fresh = false;
    fresh.clear();
    for (BodySlot& b : bodies)
      if (b.component && b.transform->Version() != b.version) MoveBody(b);
    // Only colliders whose transforms moved are followed: a board at rest costs nothing here.
    if (world) world->TakeMovedTransforms(moved);
    for (const Transform* t : moved)
      for (int s = t->FollowerMark(); s >= 0; s = slots[s].nextOnTransform) MarkPending(s);
    const std::vector<int> due = std::move(pending);
    pending.clear();
    for (int s : due) {
      slots[s].pending = false;
      Bring(s);
    }
    // Fields changed in code on a collider that stays put are found by a sweep of a few slots
    // a step, so that a resting board's cost does not grow with its size.
    const int n = int(watched.size());
    for (int k = 0; k < std::min(n, kSweepPerStep); ++k) {
      sweep = sweep + 1 < n ? sweep + 1 : 0;
      if (watched[sweep] && FieldsChanged(slots[sweep])) Refit(sweep);
    }
    syncedClock = Transform::GlobalVersion();
  }

  // Before a cast: each collider whose transform the world lists as moved (however often it
  // moved) is placed where casts see it, in a single comparison when nothing moved at all.
  void CatchUp() {
    CheckFresh();
    if (Transform::GlobalVersion() == syncedClock || !world) return;
    world->TakeMovedTransforms(moved);
    for (const Transform* t : moved)
      for (int s = t->FollowerMark(); s >= 0; s = slots[s].nextOnTransform) {
        if (slots[s].castSeen != t->Version()) PlaceForCasts(s);
        MarkPending(s);
      }
    syncedClock = Transform::GlobalVersion();
  }

  void MarkPending(int s) {
    if (slots[s].pending) return;
    slots[s].pending = true;
    pending.push_back(s);
  }

  void Bring(int s) {
    const Transform* t = watched[s];
    if (!t) return;
    if (FieldsChanged(slots[s])) Refit(s);
    else if (t->Version() != seen[s]) Follow(s);
  }

  // ---------------------------------------------------------------- the step

  void Step(float step) {
    Sync();
    for (BodySlot& b : bodies) {
      if (!b.component) continue;
      if (!b.kinematic) b.body->setLinearVelocity(ToBullet(b.component->velocity_));
      b.velocityBefore = b.component->velocity_;
    }
    bullet.world.stepSimulation(step, 0);
    for (BodySlot& b : bodies) {
      if (!b.component) continue;
      Body& rb = *b.component;
      if (b.kinematic) {
        rb.velocity_ = FromBullet(b.body->getLinearVelocity());
        b.velocityBefore = rb.velocity_;
        continue;
      }
      const float factor = 1.0f / (1.0f + std::max(0.0f, rb.drag) * step);
      const btVector3 v = b.body->getLinearVelocity() * factor;
      b.body->setLinearVelocity(v);
      rb.velocity_ = FromBullet(v);
      WriteBack(b);
    }
    // Pairs as they stand after the moves, not as they stood before the step.
    bullet.world.computeOverlappingPairs();
    KeepStandingTreeBalanced();
    casts.Tidy();
  }

  void WriteBack(BodySlot& b) {
    const btTransform& t = b.body->getWorldTransform();
    b.position = FromBullet(t.getOrigin());
    b.rotation = glm::normalize(FromBullet(t.getRotation()));
    b.transform->SetPositionAndRotation(b.position, b.rotation);
    b.version = b.transform->Version();
    // The whole subtree moved rigidly: parts keep their place in the body.
    for (int s : b.colliders) {
      ColliderSlot& slot = slots[s];
      slot.world = slot.local.Placed(b.position, b.rotation);
      slot.worldStale = false;
      seen[s] = slot.castSeen = slot.transform->Version();
      Index(s);
      if (!slot.part) {
        slot.placed = slot.world;
        slot.object->setWorldTransform(Frame(slot.world));
        bullet.world.updateSingleAabb(slot.object.get());
      }
    }
    bullet.world.updateSingleAabb(b.body.get());
  }

  template <class F>
  void ForEachCollider(const btCollisionObject* o, F&& f) const {
    if (o->getUserIndex() >= 0) {
      f(o->getUserIndex());
      return;
    }
    const BodySlot& b = bodies[o->getUserIndex2()];
    for (int i = 0; i < b.shape->getNumChildShapes(); ++i) f(b.shape->getChildShape(i)->getUserIndex());
  }

  int ColliderAt(const btCollisionObject* o, int part) const {
    if (o->getUserIndex() >= 0) return o->getUserIndex();
    const BodySlot& b = bodies[o->getUserIndex2()];
    const int n = b.shape->getNumChildShapes();
    if (part >= 0 && part < n) return b.shape->getChildShape(part)->getUserIndex();
    return n == 1 ? b.shape->getChildShape(0)->getUserIndex() : -1;
  }

  bool IsDynamic(const btCollisionObject* o) const {
    return o->getUserIndex2() >= 0 && !bodies[o->getUserIndex2()].kinematic;
  }

  bool TriggerPair(int a, int b) const {
    const ColliderSlot& x = slots[a];
    const ColliderSlot& y = slots[b];
    if (!x.trigger && !y.trigger) return false;
    if (x.body < 0 && y.body < 0) return false;
    if (x.body >= 0 && x.body == y.body) return false;
    return x.world.Overlaps(y.world, kOverlapSlop);
  }

  Vec3 VelocityOf(int s) const {
    const int b = slots[s].body;
    return b >= 0 ? bodies[b].velocityBefore : Vec3(0);
  }

  // Adds one delivery per object: the collider's own object, then its body's object.
  void AddNotices(std::vector<Notice>& out, std::size_t first, int self, int other, bool contact,
                  const Contact& details) {
    const ColliderSlot& slot = slots[self];
    SceneObject* targets[2] = {&slot.collider->GetSceneObject(),
                              slot.body >= 0 ? &bodies[slot.body].component->GetSceneObject() : nullptr};
    for (SceneObject* target : targets) {
      if (!target) continue;
      bool seen = false;
      for (std::size_t i = first; i < out.size(); ++i) seen = seen || out[i].target.Get() == target;
      if (seen) continue;
      Notice n;
      n.target = target;
      n.other = slots[other].collider;
      n.contact = contact;
      n.details = details;
      out.push_back(std::move(n));
    }
  }

  std::vector<Notice> Gather() {
    std::vector<Notice> notices;
    // Trigger overlaps: every broadphase pair with a trigger side, tested exactly.
    std::vector<std::uint64_t> now;
    btBroadphasePairArray& pairs = bullet.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      if (a->hasContactResponse() && b->hasContactResponse()) continue;
      ForEachCollider(a, [&](int x) {
        ForEachCollider(b, [&](int y) {
          if (TriggerPair(x, y)) now.push_back(PairTracker::Key(x, y));
        });
      });
    }
    for (std::uint64_t key : overlaps.Update(std::move(now))) {
      const int a = PairTracker::First(key), b = PairTracker::Second(key);
      const std::size_t first = notices.size();
      AddNotices(notices, first, a, b, false, {});
      AddNotices(notices, first, b, a, false, {});
    }

    // Contacts: Bullet's contact points between solids, where a dynamic body takes part.
    struct Touch {
      std::uint64_t key;
      Vec3 point, normal;  // normal from the second collider of the key towards the first
    };
    std::vector<Touch> touches;
    now.clear();
    for (int m = 0; m < bullet.dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = bullet.dispatcher.getManifoldByIndexInternal(m);
      const btCollisionObject* a = manifold->getBody0();
      const btCollisionObject* b = manifold->getBody1();
      if (!IsDynamic(a) && !IsDynamic(b)) continue;
      for (int k = 0; k < manifold->getNumContacts(); ++k) {
        const btManifoldPoint& p = manifold->getContactPoint(k);
        if (p.getDistance() > kContactDistance) continue;
        const int x = ColliderAt(a, p.m_index0), y = ColliderAt(b, p.m_index1);
        if (x < 0 || y < 0 || x == y) continue;
        const std::uint64_t key = PairTracker::Key(x, y);
        now.push_back(key);
        const Vec3 normal = FromBullet(p.m_normalWorldOnB);  // from b towards a
        touches.push_back({key, 0.5f * (FromBullet(p.getPositionWorldOnA()) + FromBullet(p.getPositionWorldOnB())),
                           PairTracker::First(key) == x ? normal : -normal});
      }
    }
    for (std::uint64_t key : contacts.Update(std::move(now))) {
      const auto touch = std::find_if(touches.begin(), touches.end(), [key](const Touch& t) { return t.key == key; });
      const int a = PairTracker::First(key), b = PairTracker::Second(key);
      Contact toA, toB;
      toA.point = toB.point = touch->point;
      toA.normal = touch->normal;
      toB.normal = -touch->normal;
      toA.relativeVelocity = VelocityOf(b) - VelocityOf(a);
      toB.relativeVelocity = -toA.relativeVelocity;
      const std::size_t first = notices.size();
      AddNotices(notices, first, a, b, true, toA);
      AddNotices(notices, first, b, a, true, toB);
    }
    return notices;
  }

  void Deliver(const std::vector<Notice>& notices) {
    for (const Notice& n : notices) {
      // Handlers before this one may have destroyed or switched off anything; teardown waits for
      // the end of the frame, so a live handle is enough to deliver safely.
      SceneObject* target = n.target.Get();
      Collider* other = n.other.Get();
      if (!target || !other) continue;
      if (!n.contact) {
        world->SendTrigger(*target, *other);
        continue;
      }
      Contact c = n.details;
      c.collider = other;
      c.object = &other->GetSceneObject();
      world->SendContact(*target, c);
    }
  }

  // ---------------------------------------------------------------- casts

  // The cast index walks the ray; each collider met is tested here exactly, on its box.
  bool Cast(const Vec3& origin, const Vec3& direction, float maxT, CastHit& hit, std::uint32_t mask,
            QueryTriggers triggers) {
    CatchUp();
    const bool withTriggers = triggers == QueryTriggers::Collide;
    int best = -1;
    float bestT = 0;
    Vec3 bestNormal{0};
    casts.Walk(origin, direction, maxT, [&](int s, float reach) {
      ColliderSlot& slot = slots[s];
      if (slot.off || (slot.trigger && !withTriggers)) return reach;
      if (!((mask >> slot.collider->GetSceneObject().Layer()) & 1u)) return reach;
      float t;
      Vec3 normal;
      if (!WorldBox(slot).RayEntry(origin, direction, reach, t, normal) || (best >= 0 && t >= bestT)) return reach;
      best = s;
      bestT = t;
      bestNormal = normal;
      return t;
    });
    if (best < 0) return false;
    Collider* c = slots[best].collider;
    hit.collider = c;
    hit.object = &c->GetSceneObject();
    hit.point = origin + direction * bestT;
    hit.normal = bestNormal;
    hit.distance = bestT * glm::length(direction);
    return true;
  }
};

// ---------------------------------------------------------------- PhysicsSystem

PhysicsSystem::PhysicsSystem() : state_(std::make_unique<State>(*this)) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::Attach(World& world) {
  if (state_->world && state_->world != &world) {
    Log::Error("A physics system serves one world; it was asked to join a second one");
    return;
  }
  state_->world = &world;
  world.AddSystem(this);
  for (Body* rb : world.FindComponents<Body>())
    if (rb->IsActiveAndEnabled() && rb->system_ != this) state_->AddBody(*rb);
  for (Collider* c : world.FindComponents<Collider>())
    if (c->IsActiveAndEnabled() && c->system_ != this) state_->AddCollider(*c);
}

void PhysicsSystem::SimulatePhysics(World& world, float step) {
  if (!state_->world) Attach(world);
  if (state_->world != &world) return;
  state_->Step(step);
  std::vector<Notice> notices = state_->Gather();
  state_->syncedClock = Transform::GlobalVersion();
  state_->Deliver(notices);
}

void PhysicsSystem::ComponentDestroyed(Component& component) {
  if (auto* c = dynamic_cast<Collider*>(&component)) {
    if (c->system_ == this) state_->FreeSlot(c->slot_);
  } else if (auto* rb = dynamic_cast<Body*>(&component)) {
    if (rb->system_ == this) state_->RemoveBody(*rb);
  }
}

bool PhysicsSystem::Cast(const Vec3& origin, const Vec3& direction, float maxT, CastHit& hit,
                         std::uint32_t layerMask, QueryTriggers triggers) {
  hit = {};
  if (!state_->world)
    if (World* world = World::CurrentOrNull()) Attach(*world);
  return state_->Cast(origin, direction, maxT, hit, layerMask, triggers);
}

void PhysicsSystem::SetGravity(const Vec3& gravity) {
  state_->gravity = gravity;
  state_->bullet.world.setGravity(ToBullet(gravity));
  for (BodySlot& b : state_->bodies)
    if (b.component) state_->ApplyGravity(b);
}

Vec3 PhysicsSystem::Gravity() const { return state_->gravity; }

int PhysicsSystem::ColliderCount() const { return state_->liveSlots; }

void PhysicsSystem::AddCollider(Collider& collider) {
  if (collider.system_ == this) return;
  World* world = collider.GetWorld();
  if (!state_->world && world) Attach(*world);  // takes this collider in too
  if (collider.system_ == this || world != state_->world) return;
  state_->AddCollider(collider);
}

void PhysicsSystem::ColliderSwitchedOn(Collider& collider) { state_->slots[collider.slot_].off = false; }

void PhysicsSystem::ColliderSwitchedOff(Collider& collider) {
  ColliderSlot& slot = state_->slots[collider.slot_];
  slot.off = true;
  if (!slot.queued) state_->switchedOff.push_back(collider.slot_);
  slot.queued = true;
}

void PhysicsSystem::AddBody(Body& body) {
  if (body.system_ == this) return;
  World* world = body.GetWorld();
  if (!state_->world && world) Attach(*world);
  if (body.system_ == this || world != state_->world) return;
  state_->AddBody(body);
}

void PhysicsSystem::RemoveBody(Body& body) {
  if (body.system_ == this) state_->RemoveBody(body);
}

Body* PhysicsSystem::BodyOf(const Collider& collider) const {
  if (collider.system_ != this) return nullptr;
  const int b = state_->slots[collider.slot_].body;
  return b >= 0 ? state_->bodies[b].component : nullptr;
}

}  // namespace grel
