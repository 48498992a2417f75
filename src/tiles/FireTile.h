#pragma once
// A fire tile: every `phaseTime` seconds its flame object is lit or put out. The flame's
// "DungeonWeapon" trigger hurts while it burns; the cell stays free to step on.
#include "platform/core/Transform.h"
#include "tileworld/LevelTiles.h"
#include "tiles/ITimedHazard.h"
#include "tiles/PhaseClock.h"

namespace grel {

class FireTile : public LevelTiles, public ITimedHazard {
 public:
  float phaseTime = 2;  // seconds between two state changes
  bool fireOn = false;  // the state; the template's value is the start state

  void OnStart() override;
  void Initialize() override;
  void InspectorUpdate() override;
  void AssignParts();
  // The clock tick: lights the flame or puts it out.
  void SetFireState();

  float SecondsToStrike() const override;
  Transform* FirePart() const { return fire.Get(); }

 private:
  Ref<Transform> fire;  // the model's child "Fire"
  PhaseClock clock_;
};

}  // namespace grel
