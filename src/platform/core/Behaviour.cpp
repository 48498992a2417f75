/*
 * Carries enable changes, routine starts and calls scheduled by name from a behaviour to its
 * World. SetEnabled stores the flag first and runs a hook afterwards if the object's state permits
 * it. With no world, the stop, schedule and cancel calls do nothing, StartRoutine gives an empty
 * handle and IsScheduled gives false.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace grel {

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && GetSceneObject().ActiveInTree();
}

void Behaviour::SetEnabled(bool enabled) {
  // Setting the current value again must not run a hook a second time.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SceneObject& go = GetSceneObject();
  // The flag stays stored when this returns, so a behaviour switched off before its creation
  // remains off.
  if (!go.GetWorld() || !go.ActiveInTree() || !created_) return;
  if (enabled) {
    OnEnable();
    go.GetWorld()->BehaviourActivated(*this);
  } else {
    OnDisable();
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  World* world = GetWorld();
  if (!world) return {};
  if (!GetSceneObject().ActiveInTree()) {
    Log::Error("Cannot start a routine on \"" + GetSceneObject().Name() + "\": the object is inactive");
    return {};
  }
  return world->StartRoutine(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (World* world = GetWorld()) world->StopRoutine(handle.id);
}

void Behaviour::StopAllRoutines() {
  World* world = GetWorld();
  if (!world) return;
  // Works on a copy, so the loop stays valid if stopping a routine changes routines_.
  auto ids = routines_;
  for (auto id : ids) world->StopRoutine(id);
}

void Behaviour::ScheduleCall(std::string_view method, float delay) {
  // The interval of -1 marks a call that does not repeat.
  if (World* world = GetWorld()) world->ScheduleCall(*this, method, delay, -1.0f);
}

void Behaviour::ScheduleRepeating(std::string_view method, float delay, float interval) {
  if (World* world = GetWorld()) world->ScheduleCall(*this, method, delay, interval);
}

void Behaviour::CancelScheduled(std::string_view method) {
  if (World* world = GetWorld()) world->CancelScheduled(*this, method);
}

bool Behaviour::IsScheduled(std::string_view method) const {
  World* world = GetWorld();
  return world && world->IsScheduled(*this, method);
}

}  // namespace grel
