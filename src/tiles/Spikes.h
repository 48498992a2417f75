#pragma once
// A spike tile: every `phaseTime` seconds its spike part slides up out of the floor, or back
// down. The raised part's "DungeonWeapon" trigger is what hurts; the cell stays free to step on.
#include "platform/core/Transform.h"
#include "tileworld/LevelTiles.h"
#include "tiles/ITimedHazard.h"
#include "tiles/PhaseClock.h"

namespace grel {

class AudioSource;

class Spikes : public LevelTiles, public ITimedHazard {
 public:
  float phaseTime = 2;             // seconds between two state changes
  float spikeUpY = 2;              // local height of the raised part
  float spikeDownY = 0;            // local height of the lowered part
  float spikeMoveUpSpeed = 15;     // units per second
  float spikeMoveDownSpeed = 10;   // units per second
  bool spikeUp = false;            // the state; the template's value is the start state
  Ref<AudioSource> myAudio;        // where the spike sounds play

  void OnStart() override;
  void Initialize() override;
  void InspectorUpdate() override;
  void AssignParts();
  // The clock tick: starts the part moving the other way and plays its sound.
  void SetSpikeState();
  Routine ChangeSpikeState(Vec3 target, float spikeMoveSpeed);

  float SecondsToStrike() const override;
  Transform* SpikePart() const { return spike.Get(); }

 private:
  Ref<Transform> spike;  // the model's child "Spikes"
  PhaseClock clock_;
};

}  // namespace grel
