/*
 * Slides the door part to its open height in a routine started by SwitchOn; OnDisable stops the
 * routine and puts the part back up.
 */
#include "tiles/Door.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tiles/TileParts.h"

namespace grel {

void Door::OnStart() {
  Initialize();
  if (!door) tileparts::ReportMissing(*this, "Door");
}

void Door::Initialize() {
  LevelTiles::Initialize();
  AssignParts();
}

void Door::AssignParts() {
  if (Transform* part = tileparts::FirstChildNamed(tileparts::ModelOf(*this), "Door")) door = Ref<Transform>(part);
  myAudio_ = Ref<AudioSource>(tileparts::ModelAudio(*this));
}

void Door::SwitchOn() {
  if (doorOpened) return;
  doorOpened = true;
  if (!door || !GetSceneObject().ActiveInTree()) return;
  StartRoutine(ChangeDoorState({0, doorDownY, 0}));
  tileparts::PlayIfSet(myAudio_.Get());
}

Routine Door::ChangeDoorState(Vec3 end) {
  Ref<Transform> part = door;
  // The limit is a squared distance, so the slide ends within 0.1 units. The part is tested on
  // each pass because it may go away between frames.
  while (part && tileparts::SquaredDistance(part->LocalPosition(), end) > 0.01f) {
    // Covers a share of the remaining gap: a 0.02 s frame takes 0.2 of it, so 2 becomes 1.6.
    part->SetLocalPosition(math::Lerp(part->LocalPosition(), end, Time::FrameTime() * 10));
    co_await NextFrame();
  }
  if (part) part->SetLocalPosition(end);
}

void Door::OnDisable() {
  // Disabling ends the opening, whether the object or only this component was switched off.
  StopAllRoutines();
  if (!door) return;
  // Cleared so that a later SwitchOn opens the door again.
  doorOpened = false;
  door->SetLocalPosition({0, doorUpY, 0});
}

}  // namespace grel
