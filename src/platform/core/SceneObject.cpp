/*
 * Keeps each object's activeInTree_ in step with its own flag and its parent's state, and runs
 * behaviour hooks when it changes. SetActive and ParentChanged go through RefreshActive, which
 * calls Activate or Deactivate; these refresh the children in turn, so a change travels down the
 * tree. Objects without a world keep their flag but run no hooks.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace grel {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
World* Component::GetWorld() const { return owner_->GetWorld(); }

SceneObject::SceneObject(World* world, std::string name) : world_(world), name_(std::move(name)) {
  // Built here rather than through AddComponent, so the transform precedes every component added
  // later.
  auto t = std::unique_ptr<Transform>(new Transform());
  t->owner_ = this;
  t->type_ = TypeRegistry::Find(typeid(Transform));
  transform_ = t.get();
  components_.push_back(std::move(t));
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(nullptr, std::move(name)));
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("Layer " + std::to_string(layer) + " is out of 0 to 31 on \"" + name_ + "\"");
    return;
  }
  layer_ = layer;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  // typeid on the dereferenced pointer gives the dynamic class, not Component; a type already set
  // is kept.
  if (!raw->type_) raw->type_ = TypeRegistry::Find(typeid(*raw));
  components_.push_back(std::move(component));
  if (world_) {
    world_->RegisterComponent(*raw);
    // On an inactive object OnCreate waits until Activate first reaches the component.
    if (activeInTree_)
      if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        b->created_ = true;
        b->OnCreate();
        // Checked again because OnCreate may have disabled the behaviour, deactivated the object
        // or requested destruction.
        if (b->enabled_ && activeInTree_ && !b->IsDestroyRequested()) {
          b->OnEnable();
          world_->BehaviourActivated(*b);
        }
      }
  }
  return raw;
}

void SceneObject::SetActive(bool active) {
  if (activeFlag_ == active) return;
  activeFlag_ = active;
  RefreshActive();
}

void SceneObject::ParentChanged() { RefreshActive(); }

void SceneObject::RefreshActive() {
  if (!world_ || world_->IsBuilding()) return;
  Transform* parent = transform_->Parent();
  // With the flag on under an inactive parent this is false, so the object stays inactive until
  // the parent's activation refreshes it.
  bool shouldBe = activeFlag_ && (!parent || parent->GetSceneObject().activeInTree_);
  if (shouldBe == activeInTree_) return;
  if (shouldBe) Activate();
  else Deactivate();
}

void SceneObject::Activate() {
  // Set before any hook runs, so a SetActive(false) inside a hook is seen as a change and ends
  // these loops.
  activeInTree_ = true;
  // Hooks may add components or change activation; walk by index and stop if we went inactive.
  for (std::size_t i = 0; i < components_.size() && activeInTree_; ++i) {
    auto* b = dynamic_cast<Behaviour*>(components_[i].get());
    if (!b) continue;
    if (!b->created_) {
      b->created_ = true;
      b->OnCreate();
    }
    if (b->enabled_ && activeInTree_) {
      b->OnEnable();
      world_->BehaviourActivated(*b);
    }
  }
  // Walks a copy, since hooks may reparent children; the parent check below passes over those that
  // have left.
  auto children = transform_->Children();
  for (Transform* child : children) {
    if (!activeInTree_) break;
    if (child->Parent() == transform_) child->GetSceneObject().RefreshActive();
  }
}

void SceneObject::Deactivate() {
  activeInTree_ = false;
  for (std::size_t i = 0; i < components_.size() && !activeInTree_; ++i) {
    auto* b = dynamic_cast<Behaviour*>(components_[i].get());
    if (!b) continue;
    b->StopAllRoutines();
    // A behaviour whose OnCreate never ran gets no OnDisable.
    if (b->enabled_ && b->created_) b->OnDisable();
  }
  auto children = transform_->Children();
  for (Transform* child : children) {
    if (activeInTree_) break;
    if (child->Parent() == transform_) child->GetSceneObject().RefreshActive();
  }
}

}  // namespace grel
