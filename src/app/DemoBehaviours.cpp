/*
 * Small behaviours driven by the frame loop, by scheduled calls and by a routine. Spawner counts
 * its copies and passes the count on through its event list, and Counter logs a number it is
 * handed. RegisterDemoTypes gives the types, fields and methods their names in the registry.
 */
#include "app/DemoBehaviours.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"

namespace grel {

void Spinner::OnFrame() { GetTransform().Rotate({0, degreesPerSecond * Time::FrameTime(), 0}, true); }

void Spawner::OnStart() { ScheduleRepeating("Spawn", interval, interval); }

void Spawner::Spawn() {
  // With a limit of 10, ten calls make copies and the eleventh cancels the repetition.
  if (!prefab || count_ >= limit) {
    CancelScheduled("Spawn");
    return;
  }
  ++count_;
  // Counts 1 to 5 give x offsets of -1, 0, 1, 2 and -2, then the row repeats.
  Vec3 at = GetTransform().Position() + Vec3(float(count_ % 5) - 2.0f, 0, 0);
  GetWorld()->Copy(*prefab, at, math::Identity());
  spawned.Invoke(count_);
}

void Blip::OnStart() { StartRoutine(Rise()); }

Routine Blip::Rise() {
  // The end is fixed once at the start, so the rise lasts lifetime seconds whatever the frame
  // rate.
  double end = Time::Now() + lifetime;
  while (Time::Now() < end) {
    GetTransform().Translate({0, riseSpeed * Time::FrameTime(), 0});
    co_await NextFrame();
  }
  GetWorld()->Destroy(&GetSceneObject());
}

void Counter::Show(int value) {
  last = value;
  Log::Info(label + " " + std::to_string(value));
}

void RegisterDemoTypes() {
  TypeRegistry::Register<Spinner>("Spinner").Field("degreesPerSecond", &Spinner::degreesPerSecond);
  TypeRegistry::Register<Spawner>("Spawner")
      .Field("prefab", &Spawner::prefab)
      .Field("interval", &Spawner::interval)
      .Field("limit", &Spawner::limit)
      .Field("spawned", &Spawner::spawned)
      .Method("Spawn", &Spawner::Spawn);
  TypeRegistry::Register<Blip>("Blip").Field("lifetime", &Blip::lifetime).Field("riseSpeed", &Blip::riseSpeed);
  TypeRegistry::Register<Counter>("Counter").Field("label", &Counter::label).Method("Show", &Counter::Show);
}

}  // namespace grel
