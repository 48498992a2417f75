#pragma once
// Generic single-instance behaviour base. Unlike the tile world's services (first one wins,
// see platform/core/SingleInstance.h), a non-persistent Singleton lets the last one created win.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace grel {

template <class T>
class Singleton : public Behaviour {
 public:
  static inline Ref<T> instance;
  bool isPersistant = false;

  void OnCreate() override {
    World* world = GetWorld();
    if (isPersistant) {
      if (instance) world->Destroy(&GetSceneObject());
      else instance = Ref<T>(static_cast<T*>(this));
      world->KeepAcrossScenes(&GetSceneObject());
    } else {
      instance = Ref<T>(static_cast<T*>(this));
    }
  }
};

}  // namespace grel
