/*
 * The shuttle is a loop of a routine and a scheduled call: MoveToTarget brings the platform to its
 * target and schedules ChangePlatformDirection, which sets the other end as target and starts
 * MoveToTarget again. movePositive holds the direction of the trip after the current one, so it
 * flips as a trip starts. Travel is along local x, and a vertical rail comes from turning the
 * whole tile.
 */
#include "tiles/MovingPlatform.h"

#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tileworld/PatternSettings.h"
#include "tiles/TileParts.h"

namespace grel {

void MovingPlatform::OnStart() {
  Initialize();
  AssignParts();
  if (!platform) {
    tileparts::ReportMissing(*this, "Base");
    return;
  }
  const Vec3 at = platform->LocalPosition();
  target = at;
  // The first trip starts at the home cell and covers one side only. With positiveMoves 2 and
  // negativeMoves 1 it is 2 tiles long, and each later trip is 3.
  if (movePositive) {
    target.x = at.x + PatternSettings::tiledSize * float(positiveMoves);
    movePositive = false;
  } else {
    target.x = at.x - PatternSettings::tiledSize * float(negativeMoves);
    movePositive = true;
  }
  StartRoutine(MoveToTarget(target));
}

void MovingPlatform::Initialize() {
  LevelTiles::Initialize();
  AssignParts();
}

void MovingPlatform::AssignParts() {
  if (Transform* model = tileparts::ModelOf(*this)) {
    for (Transform* child : model->Children()) {
      const std::string& name = child->GetSceneObject().Name();
      if (name == "Base") {
        platform = Ref<Transform>(child);
        child->SetLocalPosition({0, 0, 0});
      } else if (name == "Rail") {
        rail = Ref<Transform>(child);
      } else if (name == "AudioSource") {
        myAudio = Ref<AudioSource>(child->GetSceneObject().GetComponent<AudioSource>());
      }
    }
  }
  InspectorUpdate();
}

void MovingPlatform::InspectorUpdate() {
  SetPlatformDirection();
  SetRailLength();
}

void MovingPlatform::SetPlatformDirection() {
  GetTransform().SetLocalEuler({0, movingDirection == Direction::Vertical ? 90.0f : 0.0f, 0});
}

void MovingPlatform::SetRailLength() {
  if (!rail) return;
  const Vec3 s = rail->LocalScale();
  // For 2 positive and 1 negative moves the scale is 400, four tiles with the home cell included,
  // and the centre shifts half a tile to the positive side.
  rail->SetLocalScale({float((positiveMoves + negativeMoves) * 100 + 100), s.y, s.z});
  rail->SetLocalPosition({PatternSettings::tiledSize * float(positiveMoves - negativeMoves) * 0.5f, 0, 0});
}

void MovingPlatform::ChangePlatformDirection() {
  // Returning here ends the shuttle, because the next turn is scheduled only on arrival.
  if (!platform || !GetSceneObject().ActiveInTree()) return;
  const bool towardsPositive = movePositive;
  movePositive = !movePositive;
  const float length = PatternSettings::tiledSize * float(positiveMoves + negativeMoves);
  target = platform->LocalPosition();
  target.x += towardsPositive ? length : -length;
  StartRoutine(MoveToTarget(target));
}

Routine MovingPlatform::MoveToTarget(Vec3 to) {
  const float smallest = std::numeric_limits<float>::denorm_min();
  Ref<Transform> part = platform;
  if (!part) co_return;
  while (tileparts::SquaredDistance(part->LocalPosition(), to) > smallest) {
    part->SetLocalPosition(math::StepTowards(part->LocalPosition(), to, moveSpeed * Time::FrameTime()));
    co_await NextFrame();
    if (!part) co_return;
  }
  // ChangePlatformDirection measures its next target from this position, so any error left here
  // would carry over into later trips.
  part->SetLocalPosition(to);
  tileparts::PlayIfSet(myAudio.Get());
  ScheduleCall("ChangePlatformDirection", platformChangeDelay);
}

}  // namespace grel
