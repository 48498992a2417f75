#pragma once
// A pot on the board: blocks the way until a smashing character bumps into it, then bursts,
// gives its model back to the pool and reports the smash to the event hub.
#include "platform/core/Transform.h"
#include "tileworld/ISmashable.h"
#include "tileworld/LevelTiles.h"

namespace grel {

class Pot : public LevelTiles, public ISmashable {
 public:
  Ref<Transform> destructionPE;  // template of the burst, with a particle system and a TimedDestroy
  static constexpr float kPotHeight = 1.25f;  // the model's rim above its cell, where its payout shows

  void OnStart() override { Initialize(); }
  void Initialize() override { LevelTiles::Initialize(); }
  // A second smash while one is pending (a bump that ends before the burst, then another) is
  // ignored: one pot pays once.
  void Smash(float delay) override {
    if (!IsScheduled("DestroyMe")) ScheduleCall("DestroyMe", delay);
  }
  void DestroyMe();
};

}  // namespace grel
