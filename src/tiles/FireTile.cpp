/*
 * A repeating call to SetFireState toggles the flame object, while a phase clock started at the
 * same moment lets SecondsToStrike work out the next toggle.
 */
#include "tiles/FireTile.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tiles/TileParts.h"

namespace grel {

void FireTile::OnStart() {
  Initialize();
  AssignParts();
  if (!fire) tileparts::ReportMissing(*this, "Fire");
  if (phaseTime <= 0) {
    Log::Warning("Fire tile \"" + GetSceneObject().Name() + "\" has no positive phaseTime: it keeps its state");
    // Leaving here keeps the clock unstarted, so SecondsToStrike gives kNotSoon while the flame is
    // out.
    return;
  }
  ScheduleRepeating("SetFireState", phaseTime, phaseTime);
  clock_.Start(Time::Now());
}

void FireTile::Initialize() {
  LevelTiles::Initialize();
  AssignParts();
}

void FireTile::AssignParts() {
  if (Transform* part = tileparts::FirstChildNamed(tileparts::ModelOf(*this), "Fire")) fire = Ref<Transform>(part);
  InspectorUpdate();
}

void FireTile::InspectorUpdate() {
  if (fire) fire->GetSceneObject().SetActive(fireOn);
}

void FireTile::SetFireState() {
  fireOn = !fireOn;
  if (fire) fire->GetSceneObject().SetActive(fireOn);
}

float FireTile::SecondsToStrike() const {
  if (fireOn) return 0;
  // While the flame is out, the next tick is the one that lights it.
  return clock_.SecondsToTick(Time::Now(), phaseTime);
}

}  // namespace grel
