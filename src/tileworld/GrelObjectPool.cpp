/*
 * Lends copies of templates and takes them back, with the active state of a copy as the only
 * record of whether it is free. A lent copy keeps its place in myPool, so ReleaseObject has no
 * list to update.
 */
#include "tileworld/GrelObjectPool.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/World.h"

namespace grel {

void GrelObjectPool::OnCreate() { RegisterFirstInstance(*this, instance, isPersistant); }

Transform* GrelObjectPool::SpawnObject(Transform* prefab) {
  if (!prefab) {
    Log::Error("GrelObjectPool.SpawnObject was given no template");
    return nullptr;
  }
  // Templates that share a name share one list.
  const std::string key = prefab->GetSceneObject().Name();
  auto& list = myPool[key];
  // Copies destroyed outside the pool (with a scene they were lent to) are dropped here.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Transform>& r) { return !r; }), list.end());
  Transform* picked = nullptr;
  // A copy handed out but not yet activated still counts as free, so the caller must activate it
  // before asking for the same name again.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (!(*it)->GetSceneObject().ActiveInTree()) {
      picked = it->Get();
      break;
    }
  if (!picked) {
    SceneObject* copy = GetWorld()->Copy(prefab->GetSceneObject());
    copy->SetName(key);
    picked = &copy->GetTransform();
    list.push_back(Ref<Transform>(picked));
  }
  picked->SetParent(nullptr, true);
  return picked;
}

void GrelObjectPool::ReleaseObject(Transform* pooled) {
  if (!pooled) return;
  pooled->SetParent(&GetTransform(), true);
  pooled->GetSceneObject().SetActive(false);
}

}  // namespace grel
