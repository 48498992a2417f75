#pragma once
// A line across the top of the screen, over every scene, that tells the player what happened to
// their saved progress (PersistentStore::TakeNotice), then goes by itself.
#include <string>

#include "platform/core/Behaviour.h"

namespace grel {

class World;

class StoreNotice : public Behaviour {
 public:
  float seconds = 8.0f;  // on screen, in unscaled time: a paused game still shows it

  // Puts the store's notice on screen when there is one; the notice, or null.
  static StoreNotice* ShowPending(World& world);

  void OnFrame() override;

 private:
  float shown_ = 0.0f;
};

}  // namespace grel
