/*
 * Starts tweens of a local coordinate or an alpha, and cancels or looks them up by object. Each
 * start checks its target, fills a TweenState with a read and a write function, and hands it to
 * the world's TweenRunner through Start. Nothing is animated here: the runner calls those
 * functions later, so what they capture must be guarded by the state's `target`.
 */
#include "platform/tween/Tween.h"

#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/Motion.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/ISlideTarget.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/TweenState.h"

namespace grel {
namespace {

// Needs `object`, `target`, `read` and `write` filled in, and an object that is in a world. A
// negative or NaN duration becomes 0.
TweenHandle Start(std::shared_ptr<TweenState> tween, float to, float seconds) {
  World& world = *tween->object->GetWorld();
  tween->to = to;
  tween->seconds = seconds > 0 ? seconds : 0;
  tween->madeInFrame = world.FrameCount();
  // Made before the move below, which leaves `tween` empty.
  TweenHandle handle{tween};
  TweenRunner::Of(world).Add(std::move(tween));
  return handle;
}

bool Usable(const SceneObject* object, const char* what) {
  if (!object) {
    Log::Error(std::string("Tween ") + what + ": no object to animate");
    return false;
  }
  if (object->IsTemplate()) {
    Log::Error(std::string("Tween ") + what + ": \"" + object->Name() + "\" is a template, which never changes");
    return false;
  }
  // An object already on its way out is refused without a log line; callers then return an empty
  // handle.
  return !object->IsDestroyRequested();
}

// Interface elements (under a canvas, laid out by a rect) slide; the board's own moves are
// game timing and stay as asked.
bool IsInterfaceElement(const SceneObject& object) { return object.GetComponent<ISlideTarget>() != nullptr; }

TweenHandle MoveLocal(SceneObject* object, int axis, float to, float seconds, const char* what) {
  if (!Usable(object, what)) return {};
  // Adjusted before Start, so the result still passes through its clamp at 0.
  if (IsInterfaceElement(*object)) seconds = Motion::SlideSeconds(seconds);
  auto tween = std::make_shared<TweenState>();
  Transform* transform = &object->GetTransform();
  tween->object = object;
  tween->target = transform;
  // Only the one coordinate is written, so tweens of the other two can run alongside.
  tween->read = [transform, axis] { return transform->LocalPosition()[axis]; };
  tween->write = [transform, axis](float v) {
    Vec3 p = transform->LocalPosition();
    p[axis] = v;
    transform->SetLocalPosition(p);
  };
  return Start(std::move(tween), to, seconds);
}

}  // namespace

TweenHandle Tween::MoveLocalX(SceneObject* object, float to, float seconds) {
  return MoveLocal(object, 0, to, seconds, "MoveLocalX");
}

TweenHandle Tween::MoveLocalY(SceneObject* object, float to, float seconds) {
  return MoveLocal(object, 1, to, seconds, "MoveLocalY");
}

TweenHandle Tween::MoveLocalZ(SceneObject* object, float to, float seconds) {
  return MoveLocal(object, 2, to, seconds, "MoveLocalZ");
}

// Fades keep the duration asked for, on interface elements too; the slide setting is applied in
// MoveLocal alone.
TweenHandle Tween::Alpha(IAlphaTarget* target, float to, float seconds) {
  if (!target) {
    Log::Error("Tween Alpha: no target to fade");
    return {};
  }
  // IAlphaTarget says nothing about ownership or lifetime; the component behind it gives the
  // object to file the tween under and the `target` to watch.
  auto* component = dynamic_cast<Component*>(target);
  if (!component) {
    Log::Error("Tween Alpha: the target is not a component");
    return {};
  }
  SceneObject* object = &component->GetSceneObject();
  // The component can be marked for destruction while its object stays, so both are checked.
  if (!Usable(object, "Alpha") || component->IsDestroyRequested()) return {};
  auto tween = std::make_shared<TweenState>();
  tween->object = object;
  tween->target = component;
  // The runner checks `target` before every read and write, so the pointer is live when used.
  tween->read = [target] { return target->Alpha(); };
  tween->write = [target](float v) { target->SetAlpha(v); };
  return Start(std::move(tween), to, seconds);
}

TweenHandle Tween::Alpha(SceneObject* object, float to, float seconds) {
  // A null object passes on a null target, which the other overload logs; an object without a
  // fitting component is reported here, by name.
  IAlphaTarget* target = object ? object->GetComponent<IAlphaTarget>() : nullptr;
  if (object && !target) {
    Log::Error("Tween Alpha: \"" + object->Name() + "\" has nothing whose alpha can be animated");
    return {};
  }
  return Alpha(target, to, seconds);
}

void Tween::Cancel(SceneObject* object) {
  if (!object || !object->GetWorld()) return;
  // Find may give null, which means there is nothing to cancel.
  if (TweenRunner* runner = TweenRunner::Find(*object->GetWorld())) runner->Cancel(*object);
}

bool Tween::IsTweening(SceneObject* object) {
  // No object, or one outside a world, counts as not tweening.
  if (!object || !object->GetWorld()) return false;
  const TweenRunner* runner = TweenRunner::Find(*object->GetWorld());
  return runner && runner->IsTweening(*object);
}

}  // namespace grel
