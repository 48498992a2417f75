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

  void OnStart() override { Initialize(); }
  void Initialize() override { LevelTiles::Initialize(); }
  void Smash(float delay) override { ScheduleCall("DestroyMe", delay); }
  void DestroyMe();
};

}  // namespace grel
