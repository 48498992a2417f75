/*
 * Plays one rise and fade from a height noted once at the start; the rise's completion call then
 * either schedules another round or destroys the object.
 */
#include "platform/ui/UiFloatAway.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/IAlphaTarget.h"
#include "platform/tween/Tween.h"

namespace grel {

void UiFloatAway::OnStart() {
  startY_ = GetTransform().LocalPosition().y;
  Float();
}

void UiFloatAway::Float() {
  SceneObject* go = &GetSceneObject();
  // A rise still running would overwrite the height reset below.
  Tween::Cancel(go);
  Vec3 p = GetTransform().LocalPosition();
  p.y = startY_;
  GetTransform().SetLocalPosition(p);
  for (IAlphaTarget* target : go->FindAllInChildren<IAlphaTarget>(true)) {
    // With 1.2 seconds, the fade waits 0.48 and then takes 0.72.
    target->SetAlpha(1.0f);
    // Fully readable for the first part of the rise, then gone by its end.
    Tween::Alpha(target, 0.0f, seconds * 0.6f).SetDelay(seconds * 0.4f);
  }
  Tween::MoveLocalY(go, startY_ + rise, seconds).SetEase(ease).SetOnComplete([this] { Landed(); });
}

void UiFloatAway::Landed() {
  if (loop) ScheduleCall("Float", pause);
  else GetWorld()->Destroy(&GetSceneObject());
}

}  // namespace grel
