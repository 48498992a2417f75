/*
 * Drives the axe from the rests of the WeaponStand on the same object. While the stand is in
 * position, a local clock counts up and starts the fall and then the rise as routines; once the
 * stand leaves its position, the clock and the permission to swing are reset. SecondsToStrike
 * reads the same state to forecast the next fall.
 */
#include "tiles/ChoppingBlock.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tiles/TileParts.h"
#include "tiles/WeaponStand.h"

namespace grel {
namespace {
// The share of a rest after which the axe falls; it rises again the same share before the end.
constexpr float kChopAt = 0.33f;
}  // namespace

void ChoppingBlock::OnStart() {
  Initialize();
  AssignParts();
  if (!weaponStand) tileparts::ReportMissing(*this, "WeaponStand");
  else if (!weaponStand->stand) tileparts::ReportMissing(*this, "AxeStand");
  else if (!axeHandle) tileparts::ReportMissing(*this, "AxeHandle");
  // An axe that starts down begins in the middle of a rest, between the fall and the rise, so the
  // next thing it does is rise. The stand's clock gets the same value to keep both in step.
  if (axeDown && weaponStand) {
    weaponStand->currentTimeInPosition = weaponStand->phaseTime * 0.5f;
    timeInPosition = weaponStand->phaseTime * 0.5f;
  }
}

void ChoppingBlock::Initialize() {
  LevelTiles::Initialize();
  AssignParts();
}

void ChoppingBlock::AssignParts() {
  weaponStand = Ref<WeaponStand>(GetComponent<WeaponStand>());
  Transform* stand = nullptr;
  if (Transform* model = tileparts::ModelOf(*this)) {
    for (Transform* child : model->Children()) {
      const std::string& name = child->GetSceneObject().Name();
      if (name == "AxeStand") stand = child;
      else if (name == "AudioSource") myAudio = Ref<AudioSource>(child->GetSceneObject().GetComponent<AudioSource>());
    }
  }
  if (stand && weaponStand) weaponStand->stand = Ref<Transform>(stand);
  if (Transform* handle = tileparts::FirstChildNamed(stand, "AxeHandle")) axeHandle = Ref<Transform>(handle);
  InspectorUpdate();
}

void ChoppingBlock::InspectorUpdate() {
  UpdateAxeState();
  if (weaponStand && weaponStand->stand) weaponStand->UpdateStandDirection();
}

void ChoppingBlock::UpdateAxeState() {
  if (axeHandle) axeHandle->SetLocalEuler({0, axeDown ? 90.0f : 0.0f, 0});
}

void ChoppingBlock::OnFrame() {
  if (!weaponStand) return;
  WeaponStand& stand = *weaponStand;
  if (!stand.inPosition) {
    // True only in the first frame after a rest, so the reset happens once per turn.
    if (timeInPosition > 0) {
      timeInPosition = 0;
      changeAxeState = true;
    }
    return;
  }
  timeInPosition += Time::FrameTime();
  const float phase = stand.phaseTime;
  // With a phaseTime of 3 s the axe falls at 0.99 s and rises at 2.01 s.
  if (timeInPosition >= kChopAt * phase && !axeDown && changeAxeState) {
    axeDown = true;
    StartRoutine(ChangeAxeState({0, 90, 0}, stand.rotationTime * 0.5f));
    tileparts::PlayIfSet(myAudio.Get());
  } else if (timeInPosition >= phase - kChopAt * phase && axeDown && changeAxeState) {
    axeDown = false;
    StartRoutine(ChangeAxeState({0, -90, 0}, stand.rotationTime * 0.5f));
    // Cleared on the rise, not on the fall: the rise needs it still set, and clearing it then
    // stops a second chop in this rest.
    changeAxeState = false;
  }
}

Routine ChoppingBlock::ChangeAxeState(Vec3 rotateByAngle, float inTime) {
  Ref<Transform> handle = axeHandle;
  if (!handle) co_return;
  const Quat from = handle->LocalRotation();
  const Quat to = math::FromEuler(handle->LocalEuler() + rotateByAngle);
  float t = 0;
  while (true) {
    handle->SetLocalRotation(math::Nlerp(from, to, t));
    co_await NextFrame();
    // The handle may have gone while the routine was waiting, so it is tested again before use.
    if (!handle) co_return;
    t += inTime > 0 ? Time::FrameTime() / inTime : 1.0f;
    if (t >= 1) break;
  }
  // The loop ends before drawing t at 1 or more, so the exact end rotation is set here.
  handle->SetLocalRotation(to);
}

float ChoppingBlock::SecondsToStrike() const {
  if (axeDown) return 0;
  // After the rise changeAxeState is false, so the rest of this stop counts as not soon.
  if (!weaponStand || !weaponStand->inPosition || !changeAxeState) return kNotSoon;
  // With a phaseTime of 3 s and 0.4 s elapsed, 0.59 s remain.
  return std::max(0.0f, kChopAt * weaponStand->phaseTime - timeInPosition);
}

}  // namespace grel
