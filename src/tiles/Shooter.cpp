/*
 * The bullet timing is a latch on fireBullet: frames in which the stand is turning arm it, and
 * Fire clears it once half of the rest has passed. The clock itself belongs to the WeaponStand on
 * the same object, which AssignParts looks up, so without one OnFrame does nothing.
 * SecondsToStrike reads the same latch and clock to forecast the shot.
 */
#include "tiles/Shooter.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "tileworld/Bullet.h"
#include "tileworld/GrelObjectPool.h"
#include "tiles/TileParts.h"
#include "tiles/WeaponStand.h"

namespace grel {

void Shooter::OnStart() {
  Initialize();
  AssignParts();
  if (!weaponStand) tileparts::ReportMissing(*this, "WeaponStand");
  else if (!weaponStand->stand) tileparts::ReportMissing(*this, "Shooter_Stand");
  else if (!barrel) tileparts::ReportMissing(*this, "Shooter_Barrel");
  // With a phaseTime of 2 the clock starts at 1, which is already the firing point. Clearing
  // fireBullet stops a shot on the first frame; the next turn of the stand arms it again.
  if (halfPhase && weaponStand) {
    weaponStand->currentTimeInPosition = weaponStand->phaseTime * 0.5f;
    fireBullet = false;
  }
}

void Shooter::Initialize() {
  LevelTiles::Initialize();
  AssignParts();
}

void Shooter::AssignParts() {
  weaponStand = Ref<WeaponStand>(GetComponent<WeaponStand>());
  Transform* stand = tileparts::FirstChildNamed(tileparts::ModelOf(*this), "Shooter_Stand");
  if (stand && weaponStand) weaponStand->stand = Ref<Transform>(stand);
  // A null stand is accepted here and gives no muzzle, so barrel then keeps its earlier value.
  if (Transform* muzzle = tileparts::FirstChildNamed(stand, "Shooter_Barrel")) barrel = Ref<Transform>(muzzle);
  InspectorUpdate();
}

void Shooter::InspectorUpdate() {
  if (weaponStand && weaponStand->stand) weaponStand->UpdateStandDirection();
}

void Shooter::OnFrame() {
  if (!weaponStand) return;
  if (!weaponStand->inPosition) fireBullet = true;
  else if (weaponStand->currentTimeInPosition >= weaponStand->phaseTime * 0.5f && fireBullet) Fire();
}

void Shooter::Fire() {
  // Disarmed even when it cannot fire, so a broken shooter complains once per rest, not per frame.
  fireBullet = false;
  GrelObjectPool* pool = GrelObjectPool::instance.Get();
  if (!pool || !bullet || !barrel) {
    Log::Warning("Shooter \"" + GetSceneObject().Name() + "\" cannot fire: it needs a bullet, a barrel and an object pool");
    return;
  }
  Transform* shot = pool->SpawnObject(bullet.Get());
  shot->SetPosition(barrel->Position());
  // Only the barrel's yaw is used, plus a quarter turn: a yaw of 90 gives the shot 180, with no
  // pitch or roll.
  shot->SetRotation(math::FromEuler({0, barrel->Euler().y + 90, 0}));
  // Place and turn are set before the shot is switched on, so it does not become active where the
  // pool left it.
  shot->GetSceneObject().SetActive(true);
  if (auto* flight = shot->GetSceneObject().GetComponent<Bullet>()) {
    flight->maxDistanceInTiles = bulletDistance;
    flight->moveSpeed = bulletMinSpeed;
  }
  shot->SetParent(&GetTransform(), true);
}

float Shooter::SecondsToStrike() const {
  // A turning stand or a spent shot has no strike to forecast. Otherwise a phaseTime of 2 and 0.25
  // seconds at rest leave 0.75.
  if (!weaponStand || !weaponStand->inPosition || !fireBullet) return kNotSoon;
  return std::max(0.0f, weaponStand->phaseTime * 0.5f - weaponStand->currentTimeInPosition);
}

}  // namespace grel
