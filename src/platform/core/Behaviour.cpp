#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace grel {

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && GetGameObject().ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject& go = GetGameObject();
  if (!go.GetWorld() || !go.ActiveInHierarchy() || !created_) return;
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
  if (!GetGameObject().ActiveInHierarchy()) {
    Log::Error("Cannot start a routine on \"" + GetGameObject().Name() + "\": the object is inactive");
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
  auto ids = routines_;
  for (auto id : ids) world->StopRoutine(id);
}

void Behaviour::ScheduleCall(std::string_view method, float delay) {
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
