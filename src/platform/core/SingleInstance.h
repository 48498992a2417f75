#pragma once
// The single-instance styles of the game's services.
//
// 1. A behaviour that registers itself in a static handle on creation: the first one wins, a later
//    duplicate destroys its own scene object, and a persistent survivor is kept across scene loads
//    (RegisterFirstInstance, called from the behaviour's OnCreate).
// 2. A plain object created lazily behind an accessor (LazyInstance<T>::Instance()).
// 3. The generic behaviour base Singleton<T> of the tile world (tileworld/Singleton.h), whose
//    registration differs: see there.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace grel {

// Returns true when `self` is (now) the instance.
template <class T>
bool RegisterFirstInstance(T& self, Ref<T>& instance, bool isPersistant) {
  if (!instance) {
    instance = Ref<T>(&self);
  } else if (instance.Get() != &self) {
    self.GetWorld()->Destroy(&self.GetSceneObject());
    return false;
  }
  if (isPersistant) self.GetWorld()->KeepAcrossScenes(&self.GetSceneObject());
  return true;
}

template <class T>
struct LazyInstance {
  static T& Instance() {
    static T instance;
    return instance;
  }
};

}  // namespace grel
