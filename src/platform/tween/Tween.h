#pragma once
// Value animations: move an object's local x, y or z, or fade an alpha, to a target over a
// number of seconds of scaled time (a time scale of 0 pauses them). Each tween takes its start
// value when it starts (after its delay), follows its easing curve, lands exactly on the
// target and then makes its completion call once. A tween whose object is destroyed ends
// silently. Several tweens may run on one object at once, even on the same value.
//   Tween::MoveLocalX(menu, 0, 0.5f).SetEase(Ease::OutBack, 2);
//   Tween::Alpha(overlay, 0, 1).SetEase(Ease::InOutExpo).SetOnComplete([this] { HideOverlay(); });
// Tweens run on the frame after the one they were made in, driven by TweenRunner.
#include "platform/tween/IAlphaTarget.h"
#include "platform/tween/TweenHandle.h"

namespace grel {

class SceneObject;

class Tween {
 public:
  // Local position coordinates in the parent's frame (world units); seconds of scaled time.
  static TweenHandle MoveLocalX(SceneObject* object, float to, float seconds);
  static TweenHandle MoveLocalY(SceneObject* object, float to, float seconds);
  static TweenHandle MoveLocalZ(SceneObject* object, float to, float seconds);
  // The target must be a component; the tween belongs to that component's object.
  static TweenHandle Alpha(IAlphaTarget* target, float to, float seconds);
  // The first IAlphaTarget component of the object.
  static TweenHandle Alpha(SceneObject* object, float to, float seconds);

  // Ends every tween of the object where it is, without completion calls.
  static void Cancel(SceneObject* object);
  // True while some tween of the object waits for its delay or runs.
  static bool IsTweening(SceneObject* object);
};

}  // namespace grel
