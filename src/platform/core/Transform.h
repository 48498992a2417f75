#pragma once
// Position, rotation and scale of a scene object in its parent's frame, and the parent/children
// hierarchy. World values are derived lazily from the chain of parents.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace grel {

class Transform final : public Component {
 public:
  // Local values, in the parent's frame (world units, degrees for Euler angles).
  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 LocalEuler() const;
  void SetLocalEuler(const Vec3& degrees);
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);

  // World values.
  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  Vec3 Euler() const;
  void SetEuler(const Vec3& degrees);
  // Scale in world space, ignoring skew from rotated non-uniform parents.
  Vec3 WorldScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const;  // world +z of this transform
  Vec3 Right() const;    // world +x
  Vec3 Up() const;       // world +y

  // Moves by an offset in world space, or in this transform's own axes when `local`.
  void Translate(const Vec3& offset, bool local = false);
  // Turns by Euler degrees about the local axes, or the world axes when `world`.
  void Rotate(const Vec3& eulerDegrees, bool world = false);

  Vec3 PointToWorld(const Vec3& local) const;
  Vec3 PointToLocal(const Vec3& world) const;
  Vec3 DirectionToWorld(const Vec3& local) const;  // rotation only
  Vec3 DirectionToLocal(const Vec3& world) const;
  Vec3 VectorToWorld(const Vec3& local) const;     // rotation and scale
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  // Re-parents (null: to the scene root). With keepWorld the world position, rotation and scale
  // stay; otherwise the local ones do. A parent inside this object's own subtree is refused.
  void SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by exact name, or a path of names separated by '/'; inactive children count.
  Transform* Find(std::string_view nameOrPath) const;
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void DetachChildren();

  // Changes whenever this transform's world placement may have changed.
  unsigned long long Version() const;
  // Changes whenever any transform anywhere changes (a cheap "did anything move?" check).
  static unsigned long long GlobalVersion();

  // A mark set by the one system that follows this transform's moves (the physics, on transforms
  // that carry colliders), -1 for none. Only marked transforms go on the world's list of moved
  // transforms, so moving a tree of drawn parts lists just the few that matter; the mark is the
  // follower's own number, which finds its records for a listed transform without a search.
  int FollowerMark() const { return followerMark_; }
  void SetFollowerMark(int mark) { followerMark_ = mark; }

 private:
  friend class SceneObject;
  friend class World;
  Transform() = default;
  void MarkDirty();
  void RecomputeWorld() const;

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;
  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable unsigned long long version_ = 1;
  int movedIndex_ = -1;  // place in the world's list of moved transforms, or -1
  int followerMark_ = -1;
};

}  // namespace grel
