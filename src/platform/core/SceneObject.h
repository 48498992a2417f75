#pragma once
// A scene object: name, tag, layer, activation, one transform and an ordered list of components.
// Objects of a world are created and destroyed through the World; template objects (in the
// resource store) belong to no world and never run hooks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace grel {

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool HasTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveFlag() const { return activeFlag_; }
  bool ActiveInTree() const { return activeInTree_; }
  // Activation runs creation and enable hooks of the subtree at once; deactivation runs disable
  // hooks and stops the subtree's timed routines.
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  World* GetWorld() const { return world_; }
  bool IsTemplate() const { return world_ == nullptr; }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Adds a component made elsewhere (the registry's factories); returns it.
  Component* AddComponent(std::unique_ptr<Component> component);

  // The first component of kind T (a class or an interface), or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth-first; only active objects unless asked.
  template <class T>
  T* FindInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors; only active objects unless asked.
  template <class T>
  T* FindInParents(bool includeInactive = false) const;

 private:
  friend class World;
  friend class Transform;
  friend class TemplateStore;
  explicit SceneObject(World* world, std::string name);
  // Template objects, owned by the resource store.
  static std::unique_ptr<SceneObject> CreateDetached(std::string name);

  void ParentChanged();
  void RefreshActive();
  void Activate();
  void Deactivate();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeFlag_ = true;
  bool activeInTree_ = false;
  bool keepAcrossScenes_ = false;
  bool tearingDown_ = false;  // in the subtree the world is letting go of right now
  std::size_t worldSlot_ = 0;  // index in the world's object list
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  auto component = ComponentFactory::Make<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AddComponent(std::move(component));
  return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::FindInChildren(bool includeInactive) const {
  T* found = nullptr;
  struct Finder {
    static void Run(const SceneObject& go, bool inc, T*& out) {
      if (out) return;
      bool active = go.IsTemplate() ? go.activeFlag_ : go.activeInTree_;
      if (!inc && !active) return;
      for (const auto& c : go.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
          out = t;
          return;
        }
      for (Transform* child : go.transform_->Children()) {
        Run(child->GetSceneObject(), inc, out);
        if (out) return;
      }
    }
  };
  Finder::Run(*this, includeInactive, found);
  return found;
}

template <class T>
std::vector<T*> SceneObject::FindAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  struct Collector {
    static void Run(const SceneObject& go, bool inc, std::vector<T*>& out) {
      bool active = go.IsTemplate() ? go.activeFlag_ : go.activeInTree_;
      if (!inc && !active) return;
      for (const auto& c : go.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      for (Transform* child : go.transform_->Children()) Run(child->GetSceneObject(), inc, out);
    }
  };
  Collector::Run(*this, includeInactive, out);
  return out;
}

template <class T>
T* SceneObject::FindInParents(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->Parent()) {
    const SceneObject& go = t->GetSceneObject();
    bool active = go.IsTemplate() ? go.activeFlag_ : go.activeInTree_;
    if (!includeInactive && !active) continue;
    for (const auto& c : go.components_)
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace grel
