/*
 * Works out the train's place from the clock alone instead of adding up steps, so it cannot drift
 * from its timetable. OnStart fixes the centre, heading and start time; each physics step then
 * computes the front, moves the object and checks whether the horn is due. FrontAfter gives the
 * same timetable ahead of time, while Near works from the front stored at the last step.
 */
#include "traingame/TrainMover.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace grel {

float TrainMover::Length() const { return float(std::max(1, carriages)) * carriageLength; }

float TrainMover::FrontAt(double seconds) const {
  const double period = std::max(0.1f, every);
  const double pace = std::max(0.1f, speed);
  // With the defaults at 0 s, fmod(-4, 12) is -4, so the phase becomes 8 s. The run of 128 units
  // is past 19.5 + 65, so the front is at (8 - 12) * 16 = -64, four seconds before the road.
  double phase = std::fmod(seconds - arrive, period);
  if (phase < 0) phase += period;
  // Out along the far side until the tail is well clear, then round to the near side.
  const double run = phase * pace;
  return float(run <= Length() + clearance ? run : (phase - period) * pace);
}

float TrainMover::FrontAfter(float seconds) const { return FrontAt(GetWorld()->Now() - start_ + seconds); }

// The near side is widened by the distance covered in leadSeconds; on the far side the tail, not
// the front, must have left.
bool TrainMover::Near(float halfWidth, float leadSeconds) const {
  return front_ >= -(halfWidth + speed * leadSeconds) && front_ - Length() <= halfWidth;
}

void TrainMover::OnStart() {
  Transform& self = GetTransform();
  centre_ = self.Position();
  const Transform* crossing = self.Parent();
  Vec3 across = crossing ? crossing->DirectionToWorld({1, 0, 0}) : Vec3(1, 0, 0);
  direction_ = fromLeft ? across : -across;
  self.SetRotation(math::LookRotation(direction_));
  const int parts = self.ChildCount();
  for (int i = 0; i < parts; ++i) self.GetChild(i)->GetSceneObject().SetActive(i < carriages);
  if (carriages > parts) Log::Warning("TrainMover: " + std::to_string(carriages) + " carriages asked, the train has " +
                                      std::to_string(parts));
  // Coming back into view before the last run has left it would show the train jump.
  if (every * speed < Length() + 2 * clearance)
    Log::Warning("TrainMover: a train every " + std::to_string(every) + " s at this speed jumps in sight");
  start_ = GetWorld()->Now();
  front_ = FrontAt(0);
  Place();
}

void TrainMover::OnPhysicsStep() {
  // The old front is kept so that the horn check can see the step across its mark.
  const float before = front_;
  front_ = FrontAt(GetWorld()->Now() - start_);
  Place();
  MaybeSoundHorn(before, front_);
}

void TrainMover::Place() { GetTransform().SetPosition(centre_ + direction_ * front_); }

void TrainMover::MaybeSoundHorn(float before, float after) {
  // By default the mark is 40 units before the road. The front passes it upwards once in a run, so
  // the horn sounds once.
  const float mark = -speed * hornLead;
  if (!(before < mark && after >= mark) || !audioSource || !horn) return;
  SceneObject* player = GetWorld()->FindWithTag("Player");
  if (!player) return;
  const float along = std::abs(player->GetTransform().Position().z - centre_.z);
  if (along > hornRange) return;
  // Nearer crossings sound louder, so the one that matters stands out.
  audioSource->PlayOneShot(horn, 1.0f - 0.7f * along / hornRange);
}

}  // namespace grel
