#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

namespace grel {
namespace {
btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Depths past which two volumes count as overlapping (triggers) or touching (solids).
constexpr btScalar kTriggerDepth = -1e-4f;
constexpr btScalar kContactDistance = 0.02f;
}  // namespace

enum class Kind { Static, Kinematic, Dynamic };

struct PhysicsSystem::Entry {
  std::uint64_t id = 0;
  Collider* collider = nullptr;
  Rigidbody* owner = nullptr;  // the rigid body it belongs to, or null
  Kind kind = Kind::Static;
  bool builtKinematic = false;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCollisionObject> object;
  unsigned long long syncedVersion = 0;
  Vec3 halfExtents{0, 0, 0};
};

namespace {
PhysicsSystem::Entry* EntryOf(const btCollisionObject* o) { return static_cast<PhysicsSystem::Entry*>(o->getUserPointer()); }

// Static volumes never need to be tested against each other, nor parts of one body.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    auto* ea = EntryOf(static_cast<btCollisionObject*>(a->m_clientObject));
    auto* eb = EntryOf(static_cast<btCollisionObject*>(b->m_clientObject));
    if (!ea || !eb) return true;
    if (ea->kind == Kind::Static && eb->kind == Kind::Static) return false;
    if (ea->owner && ea->owner == eb->owner) return false;
    return true;
  }
};

// Nearest hit among the colliders a mask and the trigger rule let through.
struct NearestHit final : btCollisionWorld::ClosestRayResultCallback {
  std::uint32_t mask;
  bool triggers;
  NearestHit(const btVector3& from, const btVector3& to, std::uint32_t m, bool t)
      : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* e = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!e) return false;
    if (!(mask & (1u << e->collider->GetGameObject().Layer()))) return false;
    if (!triggers && e->collider->isTrigger) return false;
    return true;
  }
};
}  // namespace

struct PhysicsSystem::Bullet {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  Bullet() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    // Keep the tree of resting volumes balanced as boards are laid cell by cell; an unbalanced
    // tree makes every cast cost in proportion to the board.
    broadphase.m_dupdates = 5;
  }
};

PhysicsSystem::PhysicsSystem() : bullet_(std::make_unique<Bullet>()) { SetGravity(gravity_); }

PhysicsSystem::~PhysicsSystem() {
  for (auto& [c, e] : entries_) {
    bullet_->world.removeCollisionObject(e->object.get());
    const_cast<Collider*>(c)->system_ = nullptr;
  }
  entries_.clear();
}

void PhysicsSystem::Attach(World& world) {
  world.AddSystem(this);
  for (Collider* c : world.FindObjectsOfType<Collider>())
    if (c->IsActiveAndEnabled()) AddCollider(*c);
}

void PhysicsSystem::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  bullet_->world.setGravity(ToBt(gravity));
}

// ---------------------------------------------------------------- membership

void PhysicsSystem::AddCollider(Collider& collider) {
  if (entries_.count(&collider)) return;
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->collider = &collider;
  collider.system_ = this;
  Entry& e = *entry;
  entries_.emplace(&collider, std::move(entry));
  Rebuild(e);
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
  auto it = entries_.find(&collider);
  if (it == entries_.end()) return;
  Entry& e = *it->second;
  bullet_->world.removeCollisionObject(e.object.get());
  // Leaving ends its overlaps: coming back is a new beginning.
  for (auto p = touching_.begin(); p != touching_.end();)
    p = (p->first == e.id || p->second == e.id) ? touching_.erase(p) : std::next(p);
  collider.system_ = nullptr;
  entries_.erase(it);
}

void PhysicsSystem::RigidbodyChanged(Rigidbody& body) {
  for (Collider* c : body.GetGameObject().GetComponentsInChildren<Collider>())
    if (auto it = entries_.find(c); it != entries_.end()) Rebuild(*it->second);
}

void PhysicsSystem::ComponentDestroyed(Component& component) {
  if (auto* c = dynamic_cast<Collider*>(&component)) RemoveCollider(*c);
  else if (auto* rb = dynamic_cast<Rigidbody*>(&component)) {
    for (auto& [col, e] : entries_)
      if (e->owner == rb) {
        e->owner = nullptr;
        Rebuild(*e);
      }
  }
}

void PhysicsSystem::Rebuild(Entry& e) {
  if (e.object) bullet_->world.removeCollisionObject(e.object.get());
  Collider& c = *e.collider;
  Rigidbody* rb = c.AttachedRigidbody();
  if (rb && rb->IsDestroyRequested() && !rb->GetGameObject().IsDestroyRequested()) rb = nullptr;
  e.owner = rb;
  bool dynamic = rb && !rb->isKinematic && &rb->GetGameObject() == &c.GetGameObject();
  e.kind = !rb ? Kind::Static : dynamic ? Kind::Dynamic : Kind::Kinematic;
  e.builtKinematic = rb && rb->isKinematic;

  Vec3 center;
  Quat rotation;
  c.WorldBox(center, rotation, e.halfExtents);
  Vec3 half = glm::max(e.halfExtents, Vec3(1e-4f));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  box->setMargin(std::min(0.01f, 0.1f * std::min({half.x, half.y, half.z})));
  e.shape = std::move(box);
  btTransform placed(ToBt(rotation), ToBt(center));

  if (e.kind == Kind::Static) {
    e.motion.reset();
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape.get());
    object->setWorldTransform(placed);
    e.object = std::move(object);
  } else {
    float mass = e.kind == Kind::Dynamic ? std::max(1e-3f, rb->mass) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) e.shape->calculateLocalInertia(mass, inertia);
    e.motion = std::make_unique<btDefaultMotionState>(placed);
    btRigidBody::btRigidBodyConstructionInfo info(mass, e.motion.get(), e.shape.get(), inertia);
    info.m_friction = 0.5f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setActivationState(DISABLE_DEACTIVATION);
    if (e.kind == Kind::Kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      body->setLinearVelocity(ToBt(rb->velocity_));
      body->setCcdMotionThreshold(0.25f * std::min({half.x, half.y, half.z}));
      body->setCcdSweptSphereRadius(0.5f * std::min({half.x, half.y, half.z}));
    }
    e.object = std::move(body);
  }
  if (c.isTrigger)
    e.object->setCollisionFlags(e.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  e.object->setUserPointer(&e);
  if (auto* body = btRigidBody::upcast(e.object.get())) {
    bullet_->world.addRigidBody(body, 1, -1);
    if (e.kind == Kind::Dynamic) body->setGravity(rb->useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
  } else {
    bullet_->world.addCollisionObject(e.object.get(), 1, -1);
  }
  ++insertedSinceBalance_;
  e.syncedVersion = c.GetTransform().Version();
}

// ---------------------------------------------------------------- following transforms

void PhysicsSystem::Sync(Entry& e) {
  Transform& t = e.collider->GetTransform();
  if (t.Version() == e.syncedVersion) return;
  Vec3 center;
  Quat rotation;
  Vec3 half;
  e.collider->WorldBox(center, rotation, half);
  if (glm::any(glm::greaterThan(glm::abs(half - e.halfExtents), Vec3(1e-6f)))) {
    Rebuild(e);  // a new size needs a new shape
    return;
  }
  btTransform placed(ToBt(rotation), ToBt(center));
  e.object->setWorldTransform(placed);
  // A kinematic body's motion state feeds Bullet the velocity it pushes with in the next step;
  // a dynamic body moved by game code is simply put there.
  if (e.motion) e.motion->setWorldTransform(placed);
  if (e.kind == Kind::Dynamic) btRigidBody::upcast(e.object.get())->setInterpolationWorldTransform(placed);
  bullet_->world.updateSingleAabb(e.object.get());
  e.syncedVersion = t.Version();
}

void PhysicsSystem::SyncMoved() {
  if (Transform::GlobalVersion() == syncedGlobalVersion_) return;
  for (auto& [c, e] : entries_) Sync(*e);
  syncedGlobalVersion_ = Transform::GlobalVersion();
}

void PhysicsSystem::WriteBack(Entry& e) {
  auto* body = btRigidBody::upcast(e.object.get());
  if (!body) return;
  const btTransform& placed = body->getWorldTransform();
  Quat rotation = FromBt(placed.getRotation());
  Transform& t = e.collider->GetTransform();
  auto* box = dynamic_cast<BoxCollider*>(e.collider);
  Vec3 offset = box ? rotation * (box->center * t.LossyScale()) : Vec3(0);
  t.SetRotation(rotation);
  t.SetPosition(FromBt(placed.getOrigin()) - offset);
  e.syncedVersion = t.Version();
  e.owner->velocity_ = FromBt(body->getLinearVelocity());
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::SimulatePhysics(World& world, float step) {
  // Flags of rigid bodies may have changed since the bodies were built.
  std::vector<Entry*> stale;
  for (auto& [c, e] : entries_)
    if (e->owner && e->owner->isKinematic != e->builtKinematic) stale.push_back(e.get());
  for (Entry* e : stale) Rebuild(*e);
  syncedGlobalVersion_ = 0;
  SyncMoved();

  for (auto& [c, e] : entries_) {
    if (e->kind != Kind::Dynamic) continue;
    auto* body = btRigidBody::upcast(e->object.get());
    Rigidbody* rb = e->owner;
    btVector3 v = body->getLinearVelocity();
    // Bodies whose velocity was set by game code since the last step take that one.
    Vec3 wanted = rb->velocity_;
    if (glm::length(FromBt(v) - wanted) > 1e-6f) v = ToBt(wanted);
    v *= btScalar(1.0 / (1.0 + double(rb->drag) * step));
    body->setLinearVelocity(v);
    body->setGravity(rb->useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
  }
  if (insertedSinceBalance_ > 256) {
    bullet_->broadphase.optimize();
    insertedSinceBalance_ = 0;
  }
  bullet_->world.stepSimulation(step, 0, step);
  for (auto& [c, e] : entries_)
    if (e->kind == Kind::Dynamic) WriteBack(*e);
  syncedGlobalVersion_ = Transform::GlobalVersion();
  GatherAndDeliver(world);
}

void PhysicsSystem::GatherAndDeliver(World& world) {
  struct Begun {
    Ref<Collider> a, b;
    bool trigger;
    Vec3 point, normal;
  };
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<Begun> begun;
  btDispatcher& dispatcher = bullet_->dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    Entry* ea = EntryOf(m->getBody0());
    Entry* eb = EntryOf(m->getBody1());
    if (!ea || !eb) continue;
    bool trigger = ea->collider->isTrigger || eb->collider->isTrigger;
    bool counts = trigger ? (ea->kind != Kind::Static || eb->kind != Kind::Static)
                          : (ea->kind == Kind::Dynamic || eb->kind == Kind::Dynamic);
    if (!counts) continue;
    const btScalar limit = trigger ? kTriggerDepth : kContactDistance;
    int deepest = -1;
    for (int p = 0; p < m->getNumContacts(); ++p)
      if (m->getContactPoint(p).getDistance() < limit &&
          (deepest < 0 || m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()))
        deepest = p;
    if (deepest < 0) continue;
    auto key = std::minmax(ea->id, eb->id);
    if (!now.insert(key).second) continue;
    if (touching_.count(key)) continue;
    const btManifoldPoint& pt = m->getContactPoint(deepest);
    begun.push_back({Ref<Collider>(ea->collider), Ref<Collider>(eb->collider), trigger,
                     FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB)});
  }
  touching_ = std::move(now);

  // Delivered after the step, re-checking each side: a handler may destroy or switch off anything.
  auto deliver = [&world](Collider* self, Collider* other, const Begun& b, bool selfIsA) {
    std::vector<GameObject*> targets{&self->GetGameObject()};
    if (Rigidbody* rb = self->AttachedRigidbody())
      if (&rb->GetGameObject() != targets.front()) targets.push_back(&rb->GetGameObject());
    for (GameObject* target : targets) {
      if (!other->IsActiveAndEnabled() || !self->IsActiveAndEnabled()) return;
      if (b.trigger) {
        world.SendTrigger(*target, *other);
      } else {
        Contact contact;
        contact.collider = other;
        contact.gameObject = &other->GetGameObject();
        contact.point = b.point;
        contact.normal = selfIsA ? b.normal : -b.normal;
        world.SendContact(*target, contact);
      }
    }
  };
  for (const Begun& b : begun) {
    if (b.a && b.b) deliver(b.a.Get(), b.b.Get(), b, true);
    if (b.a && b.b) deliver(b.b.Get(), b.a.Get(), b, false);
  }
}

// ---------------------------------------------------------------- casts

bool PhysicsSystem::Cast(const Vec3& from, const Vec3& to, RaycastHit& hit, std::uint32_t layerMask,
                         QueryTriggers triggers) {
  SyncMoved();
  if (glm::length(to - from) < 1e-7f) return false;
  NearestHit result(ToBt(from), ToBt(to), layerMask, triggers == QueryTriggers::Collide);
  bullet_->world.rayTest(ToBt(from), ToBt(to), result);
  if (!result.hasHit()) return false;
  Entry* e = EntryOf(result.m_collisionObject);
  hit.collider = e->collider;
  hit.gameObject = &e->collider->GetGameObject();
  hit.point = FromBt(result.m_hitPointWorld);
  hit.normal = FromBt(result.m_hitNormalWorld);
  hit.distance = glm::length(to - from) * float(result.m_closestHitFraction);
  return true;
}

}  // namespace grel
