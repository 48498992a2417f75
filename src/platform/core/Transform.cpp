/*
 * Keeps local placement as the source of truth and derives world matrix, rotation and scale from
 * it on demand. Setters write local values and call MarkDirty, which makes the whole subtree stale
 * and puts marked transforms on the world's moved list; the world getters call RecomputeWorld when
 * they find the stale flag, and that pulls in the parents first. World setters convert into the
 * parent's frame and then use the local ones. SetParent also has to keep both ends of the link,
 * pending destruction and activation in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace grel {
namespace {
// Shared by all transforms of all worlds, so a version number is never handed out twice and the
// latest one doubles as GlobalVersion.
unsigned long long gVersionClock = 1;

// A parent flattened to zero scale on an axis has no inverse there; the child's local scale
// becomes 0 instead of infinity or NaN.
float SafeDivide(float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; }
}  // namespace

void Transform::MarkDirty() {
  // Children's world values hang off ours, so they go stale with us.
  dirty_ = true;
  // Raised even if the transform was stale already, because a reader may have stored the version
  // in between without asking for world values.
  version_ = ++gVersionClock;
  // The movedIndex_ test keeps a transform on the list once, however often it moves before the
  // list is taken.
  if (followerMark_ >= 0 && movedIndex_ < 0)
    if (World* world = GetSceneObject().GetWorld()) world->NoteMoved(*this);
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::RecomputeWorld() const {
  // Written out, as it runs for every moved collider before a cast: the local matrix is the
  // rotation's columns scaled plus the offset, and a product of two such matrices never needs
  // their last rows (the same sums in the same order as a full product, so the same values).
  const glm::mat3 turn = glm::mat3_cast(localRotation_);
  const Vec3 column[3] = {turn[0] * localScale_.x, turn[1] * localScale_.y, turn[2] * localScale_.z};
  if (parent_) {
    // LocalToWorld refreshes the parent if it is stale, so this has to come before its
    // worldRotation_ and worldScale_ are read directly below.
    const Mat4& p = parent_->LocalToWorld();
    for (int i = 0; i < 3; ++i) localToWorld_[i] = p[0] * column[i].x + p[1] * column[i].y + p[2] * column[i].z;
    localToWorld_[3] = p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3];
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    for (int i = 0; i < 3; ++i) localToWorld_[i] = Vec4(column[i], 0.0f);
    localToWorld_[3] = Vec4(localPosition_, 1.0f);
    worldRotation_ = glm::normalize(localRotation_);
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

const Mat4& Transform::LocalToWorld() const {
  if (dirty_) RecomputeWorld();
  return localToWorld_;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

unsigned long long Transform::Version() const { return version_; }
unsigned long long Transform::GlobalVersion() { return gVersionClock; }

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
Vec3 Transform::LocalEuler() const { return math::ToEuler(localRotation_); }
void Transform::SetLocalEuler(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

void Transform::SetPosition(const Vec3& p) {
  // The parent's inverse matrix undoes its scale too: with an unrotated parent at x = 10 of scale
  // 2, world x = 14 becomes local x = 2.
  if (parent_) SetLocalPosition(parent_->PointToLocal(p));
  else SetLocalPosition(p);
}

Quat Transform::Rotation() const {
  if (dirty_) RecomputeWorld();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& q) {
  if (parent_) SetLocalRotation(glm::inverse(parent_->Rotation()) * q);
  else SetLocalRotation(q);
}

Vec3 Transform::Euler() const { return math::ToEuler(Rotation()); }
void Transform::SetEuler(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }

Vec3 Transform::WorldScale() const {
  if (dirty_) RecomputeWorld();
  return worldScale_;
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::Forward() const { return Rotation() * Vec3(0, 0, 1); }
Vec3 Transform::Right() const { return Rotation() * Vec3(1, 0, 0); }
Vec3 Transform::Up() const { return Rotation() * Vec3(0, 1, 0); }

void Transform::Translate(const Vec3& offset, bool local) {
  SetPosition(Position() + (local ? DirectionToWorld(offset) : offset));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool world) {
  Quat turn = math::FromEuler(eulerDegrees);
  // Multiplying on the left turns about world axes, on the right about the transform's own axes.
  if (world) SetRotation(turn * Rotation());
  else SetLocalRotation(localRotation_ * turn);
}

Vec3 Transform::PointToWorld(const Vec3& local) const {
  return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}
Vec3 Transform::PointToLocal(const Vec3& world) const {
  return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}
Vec3 Transform::DirectionToWorld(const Vec3& local) const { return Rotation() * local; }
Vec3 Transform::DirectionToLocal(const Vec3& world) const {
  // Rotation only, so the length is kept, while PointToLocal also undoes offset and scale.
  return glm::inverse(Rotation()) * world;
}
Vec3 Transform::VectorToWorld(const Vec3& local) const {
  // A fourth component of 0 drops the offset column and leaves rotation and scale.
  return Vec3(LocalToWorld() * Vec4(local, 0.0f));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // World values are read while the old parent is still linked; after the switch they would be
  // computed from the new one.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = WorldScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      localPosition_ = parent_->PointToLocal(worldPos);
      localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * worldRot);
      Vec3 ps = parent_->WorldScale();
      localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                     SafeDivide(worldScale.z, ps.z)};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // Needed without keepWorld as well: the same local values now hang off another parent, so the
  // world values of the whole subtree change.
  MarkDirty();
  // Whatever joins a destroyed tree before its end of frame goes with it: nothing may be left
  // pointing at a parent that is freed.
  SceneObject& self = GetSceneObject();
  if (parent_ && parent_->GetSceneObject().IsDestroyRequested() && !self.IsDestroyRequested())
    if (World* world = self.GetWorld()) world->Destroy(&self);
  // Comes last, since it may run activation hooks, and these should find links and placement
  // complete.
  self.ParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    // For "arm/hand" the first pass takes "arm" and leaves "hand", the second finds no slash,
    // takes the rest and ends the loop. With no slash substr runs to the end of the path.
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (child->GetSceneObject().Name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path never leaves this transform and gives null, not the transform itself.
  return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // Clamped after the removal, so the size counts the other siblings: among four children the
  // valid places are 0 to 3, and 3 means last.
  index = std::clamp(index, 0, int(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::DetachChildren() {
  // SetParent erases the child from children_, which would upset a loop over the live list.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace grel
