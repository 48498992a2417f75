/*
 * Builds the generic clips and controllers in code and puts them in the asset libraries under
 * fixed names. The clips come first, because the controllers' states hold pointers to them. Each
 * asset is looked up before it is made, so one already in the library under that name is kept, and
 * the controllers use it.
 */
#include "platform/anim/AnimationAssets.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Math.h"
#include "platform/data/AssetLibrary.h"

namespace grel {
namespace {

constexpr float kHopLength = 0.2f;
constexpr float kHopHeight = 0.6f;
constexpr int kHopKeys = 8;  // segments of the arc; enough that the linear keys read as a curve

// `name` is the library key, while `make` passes its own name to Create, so the two have to be
// kept equal by hand. When the key is taken, `make` is not run.
std::shared_ptr<AnimationClip> ClipOnce(const std::string& name, std::shared_ptr<AnimationClip> (*make)()) {
  if (auto existing = AssetLibrary<AnimationClip>::Find(name)) return existing;
  auto clip = make();
  AssetLibrary<AnimationClip>::Add(name, clip);
  return clip;
}

// The last key repeats the first, so the loop starts over without a jump.
std::shared_ptr<AnimationClip> MakeIdle() {
  auto clip = AnimationClip::Create("CharacterIdle", 1.6f, true);
  clip->SetRelative(true)
      .PositionKey("Body", 0.0f, {0, 0, 0})
      .PositionKey("Body", 0.8f, {0, 0.04f, 0})
      .PositionKey("Body", 1.6f, {0, 0, 0});
  return clip;
}

std::shared_ptr<AnimationClip> MakeWalk() {
  // Two footfalls per cycle, each with a dip and a nod of the lean.
  auto clip = AnimationClip::Create("CharacterWalk", 0.4f, true);
  clip->SetRelative(true);
  // Keys at 0, 0.1, 0.2, 0.3 and 0.4 s: the odd ones are up (0.08 high, 10 degrees), the even ones
  // down (0 high, 6 degrees). Key 4 equals key 0, which closes the loop.
  for (int i = 0; i <= 4; ++i) {
    const float t = 0.1f * float(i);
    const bool up = i % 2 == 1;
    clip->PositionKey("Body", t, {0, up ? 0.08f : 0.0f, 0}).EulerKey("Body", t, {up ? 10.0f : 6.0f, 0, 0});
  }
  return clip;
}

std::shared_ptr<AnimationClip> MakeJump() {
  auto clip = AnimationClip::Create("CharacterJump", kHopLength, false);
  clip->SetRelative(true);
  for (int i = 0; i <= kHopKeys; ++i) {
    const float f = float(i) / kHopKeys;
    // The sine of a rounded pi is not exactly 0, so the last key is set to 0 by hand and the hop
    // ends at its starting height. Halfway, i = 4 gives f = 0.5 and the full 0.6.
    const float height = i == kHopKeys ? 0.0f : kHopHeight * std::sin(math::kPi * f);
    clip->PositionKey("Body", kHopLength * f, {0, height, 0});
  }
  return clip;
}

std::shared_ptr<AnimationClip> MakeRise() {
  // Quick at first, settling at the top.
  auto clip = AnimationClip::Create("FloatingTextRise", 1.0f, false);
  clip->SetRelative(true)
      .PositionKey("", 0.0f, {0, 0, 0})
      .PositionKey("", 0.3f, {0, 0.9f, 0})
      .PositionKey("", 0.6f, {0, 1.3f, 0})
      .PositionKey("", 1.0f, {0, 1.5f, 0});
  return clip;
}

}  // namespace

void RegisterAnimationAssets() {
  auto idle = ClipOnce("CharacterIdle", MakeIdle);
  auto walk = ClipOnce("CharacterWalk", MakeWalk);
  auto jump = ClipOnce("CharacterJump", MakeJump);
  auto rise = ClipOnce("FloatingTextRise", MakeRise);

  if (!AssetLibrary<AnimatorController>::Find("CharacterController")) {
    auto character = AnimatorController::Create("CharacterController");
    // Then acts on the state added last, so it has to stay directly after Jump.
    character->State("Idle", idle)
        .State("Walk", walk)
        .State("Jump", jump)
        .Then("Idle")
        .Transition(AnimatorController::kAnyState, "Idle", "Idle")
        .Transition(AnimatorController::kAnyState, "Walk", "Walk")
        .Transition(AnimatorController::kAnyState, "Jump", "Jump");
    AssetLibrary<AnimatorController>::Add("CharacterController", character);
  }
  if (!AssetLibrary<AnimatorController>::Find("FloatingText")) {
    auto text = AnimatorController::Create("FloatingText");
    // No trigger is needed: an animator starts each layer in its first state, so the rise plays at
    // once.
    text->State("Rise", rise);
    AssetLibrary<AnimatorController>::Add("FloatingText", text);
  }
}

}  // namespace grel
