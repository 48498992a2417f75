#pragma once
// A turret on a turning stand: each time the stand comes to rest it fires one bullet from its
// barrel, half-way through the rest, taken from the object pool. Its own parts are tagged
// "Shooter", so its bullets fly out through them.
#include "platform/core/Transform.h"
#include "tileworld/LevelTiles.h"
#include "tiles/ITimedHazard.h"

namespace grel {

class WeaponStand;

class Shooter : public LevelTiles, public ITimedHazard {
 public:
  Ref<Transform> bullet;        // the bullet template (with a Bullet)
  float bulletDistance = 2;     // range given to each bullet, in tiles
  float bulletMinSpeed = 4;     // speed given to each bullet, units per second
  bool halfPhase = false;       // start half a rest in and unarmed: shots come half a phase later
  bool fireBullet = true;       // armed: may fire in the current rest

  void OnStart() override;
  void OnFrame() override;
  void Initialize() override;
  void InspectorUpdate() override;
  void AssignParts();
  void Fire();

  float SecondsToStrike() const override;
  WeaponStand* Stand() const { return weaponStand.Get(); }
  Transform* Barrel() const { return barrel.Get(); }

 private:
  Ref<WeaponStand> weaponStand;  // on the tile's own object
  Ref<Transform> barrel;         // the stand's child "Shooter_Barrel": the muzzle
};

}  // namespace grel
