#pragma once
// An axe on a turning stand: each time the stand comes to rest, the axe swings down once (with
// the chop sound) and back up, and stays up until the stand has turned again. The axe's
// "DungeonWeapon" trigger hurts whatever stands where it falls.
#include "platform/core/Transform.h"
#include "tileworld/LevelTiles.h"
#include "tiles/ITimedHazard.h"

namespace grel {

class AudioSource;
class WeaponStand;

class ChoppingBlock : public LevelTiles, public ITimedHazard {
 public:
  bool axeDown = false;     // the template's value is the start state
  Ref<AudioSource> myAudio; // plays on each chop

  void OnStart() override;
  void OnFrame() override;
  void Initialize() override;
  void InspectorUpdate() override;
  void AssignParts();
  // Shows the axe down or up at once.
  void UpdateAxeState();
  Routine ChangeAxeState(Vec3 rotateByAngle, float inTime);

  float SecondsToStrike() const override;
  WeaponStand* Stand() const { return weaponStand.Get(); }
  Transform* AxeHandle() const { return axeHandle.Get(); }
  float TimeInPosition() const { return timeInPosition; }

 private:
  Ref<WeaponStand> weaponStand;  // on the tile's own object
  Ref<Transform> axeHandle;      // the stand's child "AxeHandle"
  bool changeAxeState = true;    // the axe may still swing in this rest
  float timeInPosition = 0;      // the block's own clock of the current rest
};

}  // namespace grel
