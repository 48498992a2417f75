/*
 * Turns a behaviour on or off and forwards its routines and scheduled calls to the object's World,
 * which runs them. With no world, starting, stopping and scheduling do nothing.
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
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SceneObject& go = GetSceneObject();
  // The flag is already stored, so a change made while the object is inactive or not yet created
  // is kept, but runs no hook here.
  if (!go.GetWorld() || !go.ActiveInTree() || !created_) return;
  if (enabled) {
    OnEnable();
    go.GetWorld()->BehaviourActivated(*this);
  } else {
    OnDisable();
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine, Lasts lasts) {
  World* world = GetWorld();
  if (!world) return {};
  // Only the object's activity counts: a disabled behaviour on an active object can still start
  // routines.
  if (!GetSceneObject().ActiveInTree()) {
    Log::Error("Cannot start a routine on \"" + GetSceneObject().Name() + "\": the object is inactive");
    return {};
  }
  return world->StartRoutine(*this, std::move(routine), lasts);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (World* world = GetWorld()) world->StopRoutine(handle.id);
}

void Behaviour::StopAllRoutines() {
  World* world = GetWorld();
  if (!world) return;
  // Looping over a copy keeps the iteration valid if stopping a routine changes routines_.
  auto ids = routines_;
  for (auto id : ids) world->StopRoutine(id);
}

void Behaviour::ScheduleCall(std::string_view method, float delay, Lasts lasts) {
  // The negative interval marks a call that runs once.
  if (World* world = GetWorld()) world->ScheduleCall(*this, method, delay, -1.0f, lasts);
}

void Behaviour::ScheduleRepeating(std::string_view method, float delay, float interval, Lasts lasts) {
  if (World* world = GetWorld()) world->ScheduleCall(*this, method, delay, interval, lasts);
}

void Behaviour::CancelScheduled(std::string_view method) {
  if (World* world = GetWorld()) world->CancelScheduled(*this, method);
}

bool Behaviour::IsScheduled(std::string_view method) const {
  World* world = GetWorld();
  return world && world->IsScheduled(*this, method);
}

}  // namespace grel
