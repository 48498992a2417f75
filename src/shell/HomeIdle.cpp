/*
 * Copies the Pivot of the player's template under this object, dresses it as the chosen character,
 * and then each frame eases its yaw towards the current glance and counts down to the next hop.
 * Both timers stand still under reduced motion, so idling resumes where it stopped. Without a
 * usable template no figure is kept and frames do nothing.
 */
#include "shell/HomeIdle.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Motion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/TemplateStore.h"
#include "shell/Characters.h"

namespace grel {
namespace {
constexpr const char* kFigureTemplate = "Templates/Characters/Player";
constexpr const char* kHopTrigger = "Jump";
}  // namespace

void HomeIdle::OnCreate() {
  SceneObject* player = TemplateStore::Load(kFigureTemplate);
  Transform* pivot = player ? player->GetTransform().Find("Pivot") : nullptr;
  if (!pivot) return;  // the template's own loader has said what is wrong with it
  SceneObject* copy = GetWorld()->Copy(pivot->GetSceneObject(), &GetTransform());
  copy->GetTransform().SetLocalPosition({0, 0, 0});
  copy->GetTransform().SetLocalRotation(math::Identity());
  Characters::Dress(*copy, Characters::Chosen());
  figure_ = copy;
  // The first hop comes after half an interval: 3 s with the default of 6.
  untilHop_ = 0.5f * hopEvery;
}

float HomeIdle::LookTarget(float idleSeconds) const {
  if (lookEvery <= 0) return 0;
  // Ahead, one side, ahead, the other side.
  static constexpr float kGlances[] = {0, 1, 0, -1};
  // With `lookEvery` 2.4, 7.5 s is glance 3, giving -30 degrees. A negative time wraps round: -1
  // becomes 3.
  const double glance = std::fmod(std::floor(double(idleSeconds) / double(lookEvery)), 4.0);
  return lookAngle * kGlances[std::clamp(int(glance < 0 ? glance + 4 : glance), 0, 3)];
}

void HomeIdle::OnFrame() {
  SceneObject* figure = figure_.Get();
  if (!figure) return;
  auto* animator = figure->GetComponent<Animator>();
  if (Motion::Reduced()) {
    if (animator) animator->speed = 0;
    return;
  }
  if (animator) animator->speed = 1;
  const float dt = Time::FrameTime();
  clock_ += dt;
  // Closes a share of the remaining angle, half of it for a speed of 5 and a frame of 0.1 s. The
  // cap at 1 stops a long frame from overshooting.
  yaw_ += (LookTarget(clock_) - yaw_) * std::min(1.0f, lookSpeed * dt);
  figure->GetTransform().SetLocalRotation(math::AngleAxis(yaw_, {0, 1, 0}));
  if (hopEvery > 0 && (untilHop_ -= dt) <= 0) {
    untilHop_ = hopEvery;
    if (animator) animator->SetTrigger(kHopTrigger);
  }
}

}  // namespace grel
