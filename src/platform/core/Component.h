#pragma once
// A component belongs to exactly one scene object. Plain components hold data (colliders, meshes);
// behaviours (Behaviour.h) add the hooks of the frame loop.
#include "platform/core/Object.h"

namespace grel {

class SceneObject;
class Transform;
class World;
struct TypeInfo;

class Component : public Object {
 public:
  SceneObject& GetSceneObject() const { return *owner_; }
  Transform& GetTransform() const;
  World* GetWorld() const;
  // The registered type, or null for a type created in code only (such a component is not copied).
  const TypeInfo* Type() const { return type_; }

  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
};

}  // namespace grel
