#pragma once
// Keeps copies of templates for reuse, grouped by template name: a copy is free while its object
// is inactive in hierarchy. The board's ground models and the bullets come from here.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class GrelObjectPool : public Behaviour {
 public:
  static inline Ref<GrelObjectPool> instance;
  bool isPersistant = true;
  // Every copy ever made per template name, in creation order.
  std::map<std::string, std::vector<Ref<Transform>>> myPool;
  std::vector<Ref<Transform>> tempObjectList;

  void OnCreate() override;
  // A free copy of the template (the last free one of its name), or a new one; detached from
  // any parent. A reused copy is still inactive; the caller places and activates it.
  Transform* SpawnObject(Transform* prefab);
  // Parks the object under the pool and deactivates it.
  void ReleaseObject(Transform* pooled);
};

}  // namespace grel
