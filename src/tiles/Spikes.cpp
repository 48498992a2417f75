/*
 * A repeating tick flips spikeUp, and a routine then slides the part to its new height over
 * several frames. The flag changes at the start of the slide, so it tells where the part is
 * heading, not where it is. A second clock, started together with the schedule, lets
 * SecondsToStrike forecast the next tick.
 */
#include "tiles/Spikes.h"

#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "tiles/AudioClipRepo.h"
#include "tiles/TileParts.h"

namespace grel {

void Spikes::OnStart() {
  Initialize();
  AssignParts();
  if (!spike) tileparts::ReportMissing(*this, "Spikes");
  // A clock without a positive phase would tick without end within one frame.
  if (phaseTime <= 0) {
    Log::Warning("Spike tile \"" + GetSceneObject().Name() + "\" has no positive phaseTime: it keeps its state");
    return;
  }
  // The first tick comes after one full phase, so the start state lasts as long as later ones. The
  // method is named by string and must match the name given in RegisterTimedHazards.
  ScheduleRepeating("SetSpikeState", phaseTime, phaseTime);
  clock_.Start(Time::Now());
}

void Spikes::Initialize() {
  LevelTiles::Initialize();
  AssignParts();
}

void Spikes::AssignParts() {
  Transform* model = tileparts::ModelOf(*this);
  if (!model) return;
  for (Transform* child : model->Children()) {
    const std::string& name = child->GetSceneObject().Name();
    if (name == "Spikes") spike = Ref<Transform>(child);
    else if (name == "AudioSource") myAudio = Ref<AudioSource>(child->GetSceneObject().GetComponent<AudioSource>());
  }
  InspectorUpdate();
}

void Spikes::InspectorUpdate() {
  if (!spike) return;
  spike->SetLocalPosition({0, spikeUp ? spikeUpY : spikeDownY, 0});
}

void Spikes::SetSpikeState() {
  // A pointer to a member picks the clip before the repository is known to exist; it is followed
  // only after the null check below.
  std::shared_ptr<AudioClip> AudioClipRepo::*clip;
  Vec3 target;
  float speed;
  if (spikeUp) {
    target = {0, spikeDownY, 0};
    speed = spikeMoveDownSpeed;
    spikeUp = false;
    clip = &AudioClipRepo::spikeDown;
  } else {
    target = {0, spikeUpY, 0};
    speed = spikeMoveUpSpeed;
    spikeUp = true;
    clip = &AudioClipRepo::spikeUp;
  }
  if (spike) {
    // Routines cannot run on an inactive tile: it takes its new state at once.
    if (GetSceneObject().ActiveInTree()) StartRoutine(ChangeSpikeState(target, speed));
    else spike->SetLocalPosition(target);
  }
  AudioClipRepo* repo = AudioClipRepo::instance.Get();
  if (myAudio && repo && (repo->*clip)) {
    myAudio->clip = repo->*clip;
    // A source that is switched off (or on an inactive tile) cannot play.
    if (myAudio->IsActiveAndEnabled()) myAudio->Play();
  }
}

Routine Spikes::ChangeSpikeState(Vec3 target, float spikeMoveSpeed) {
  // With the smallest positive float as the limit, the loop runs on until the part stands
  // practically exactly on its target. At the default speeds 2 units take about 0.13 seconds up
  // and 0.2 down.
  const float smallest = std::numeric_limits<float>::denorm_min();
  Ref<Transform> part = spike;
  if (!part) co_return;
  float remaining = tileparts::SquaredDistance(part->LocalPosition(), target);
  while (remaining > smallest) {
    part->SetLocalPosition(math::StepTowards(part->LocalPosition(), target, spikeMoveSpeed * Time::FrameTime()));
    remaining = tileparts::SquaredDistance(part->LocalPosition(), target);
    co_await NextFrame();
    // The part may be gone by the next frame, so it is checked after each wait before it is used
    // again.
    if (!part) co_return;
  }
}

float Spikes::SecondsToStrike() const {
  // Raised spikes count as striking now, from the moment they begin to rise. While they are down,
  // the next tick is the one that raises them.
  if (spikeUp) return 0;
  return clock_.SecondsToTick(Time::Now(), phaseTime);
}

}  // namespace grel
