#include "platform/ui/UiSlideIn.h"

#include "platform/core/Motion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace grel {

void UiSlideIn::OnStart() { SlideIn(); }

void UiSlideIn::SlideIn() {
  Vec3 p = GetTransform().LocalPosition();
  p[axis == UiAxis::X ? 0 : 1] = from;
  GetTransform().SetLocalPosition(p);
  MoveTo(to, delay);
}

void UiSlideIn::SlideOut() {
  // Put away once out: an element waiting beside the canvas would show on a larger screen.
  MoveTo(from, 0.0f).SetOnComplete([go = Ref<SceneObject>(&GetSceneObject())] {
    if (go) go->SetActive(false);
  });
}

TweenHandle UiSlideIn::MoveTo(float target, float wait) {
  SceneObject* go = &GetSceneObject();
  Tween::Cancel(go);
  // The tween shortens interface slides itself under reduced motion; the delay is kept short too.
  TweenHandle h = axis == UiAxis::X ? Tween::MoveLocalX(go, target, seconds) : Tween::MoveLocalY(go, target, seconds);
  h.SetEase(ease, overshoot).SetDelay(Motion::SlideSeconds(wait));
  return h;
}

}  // namespace grel
