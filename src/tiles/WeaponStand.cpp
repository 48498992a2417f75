/*
 * Alternates rests and turns: OnFrame counts the rest, RotateStand picks the next entry of the
 * cycle, SetRotateByAngle works out the angle and ChangeStandState plays it over several frames.
 * The flag inPosition ties them together: time counts only while it is true, and the routine sets
 * it again when a turn is done.
 */
#include "tiles/WeaponStand.h"

#include <cmath>

#include "platform/core/Time.h"

namespace grel {
namespace {
// (a mod 4) in 0..3 for negative a too.
int Mod4(int a) { return ((a % 4) + 4) % 4; }
}  // namespace

// Taken once, so phaseTime has to be set before this runs: 2 seconds gives 0.3 per quarter turn.
void WeaponStand::OnCreate() { rotationTime = phaseTime * 0.3f * 0.5f; }

float WeaponStand::YawOf(Direction direction) {
  switch (direction) {
    case Direction::FRONT: return 0;
    case Direction::RIGHT: return 90;
    case Direction::BACK: return 180;
    case Direction::LEFT: return -90;
  }
  return 0;
}

void WeaponStand::OnFrame() {
  if (inPosition) currentTimeInPosition += Time::FrameTime();
  if (currentTimeInPosition < phaseTime) return;
  if (standCycle.size() < 2) {
    // The timer is left at its full value here, so the next frame passes the check above and
    // starts a new rest.
    if (inPosition) {
      inPosition = false;
      return;
    }
    inPosition = true;
    currentTimeInPosition = 0;
    return;
  }
  RotateStand();
  currentTimeInPosition = 0;
}

void WeaponStand::RotateStand() {
  const int count = int(standCycle.size());
  if (count == 0) return;
  prevStandCycleIndex = standCycleIndex;
  ++standStateChanges;
  // With three entries run back and forth the index goes 0, 1, 2, 1, 0: the third turn resets the
  // count to 1, being itself the first step the other way.
  if (standStateChanges >= count) {
    standStateChanges = 1;
    if (!rotateInSingleDirection) rotateClockwise = !rotateClockwise;
  }
  if (rotateClockwise) standCycleIndex = standCycleIndex + 1 >= count ? 0 : standCycleIndex + 1;
  else standCycleIndex = standCycleIndex - 1 < 0 ? count - 1 : standCycleIndex - 1;
  SetRotateByAngle();
  inPosition = false;
  StartRoutine(ChangeStandState(rotateByYAngle, rotationTime * std::fabs(rotateByYAngle / 90.0f)));
}

void WeaponStand::SetRotateByAngle() {
  const int count = int(standCycle.size());
  if (count == 0) return;
  const int a = int(standCycle[std::size_t(prevStandCycleIndex % count)]);
  const int b = int(standCycle[std::size_t(standCycleIndex % count)]);
  // From LEFT (3) to FRONT (0) clockwise is 90 x Mod4(-3) = 90 degrees; the other way it is -90 x
  // Mod4(3) = -270.
  rotateByYAngle = rotateClockwise ? 90.0f * float(Mod4(b - a)) : -90.0f * float(Mod4(a - b));
}

Routine WeaponStand::ChangeStandState(float rotateByAngle, float inTime) {
  if (!stand) {
    inPosition = true;
    co_return;
  }
  Ref<Transform> part = stand;
  const Vec3 from = part->LocalEuler();
  const Quat to = math::FromEuler(from + Vec3(0, rotateByAngle, 0));
  float t = 0;
  while (true) {
    part->SetLocalEuler(from + Vec3(0, rotateByAngle * t, 0));
    co_await NextFrame();
    // The stand may have been destroyed while the routine waited.
    if (!part) co_return;
    // A turn of no angle takes no time: it ends on the next frame.
    t += inTime > 0 ? Time::FrameTime() / inTime : 1.0f;
    if (t >= 1) break;
  }
  part->SetLocalRotation(to);
  inPosition = true;
}

void WeaponStand::UpdateStandDirection() {
  if (!stand || standCycle.empty()) return;
  const float yaw = YawOf(standCycle[0]);
  if (math::NearlyEqual(stand->LocalEuler().y, yaw)) return;
  stand->SetLocalEuler({-90, yaw, 0});
}

}  // namespace grel
