/*
 * Fills the shared asset libraries with the enemies' materials, motion clips and animator
 * controllers. Registration first adds the materials, then has each clip built by a key function
 * that writes poses into it, and hands the clips to a controller as its idle, walk and jump
 * states. Each helper looks its name up first and keeps what it finds, so a second run adds
 * nothing. The looping clips begin and end in the same pose, which lets them repeat without a
 * jerk.
 */
#include "tileworld/EnemyAssets.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/data/AssetLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/Palette.h"

namespace grel {
namespace {

// An entry already held under this name wins, even if its colours differ from the ones passed
// here.
void AddMaterial(const char* name, const char* color, const char* glow = "#000000", bool clear = false) {
  if (AssetLibrary<Material>::Find(name)) return;
  AssetLibrary<Material>::Add(name, std::make_shared<Material>(Palette::Hex(color), Palette::Hex(glow), clear));
}

using Clip = std::shared_ptr<AnimationClip>;

// Returns the clip held under the name, or builds and adds it. When one is found, the length, loop
// flag and keys passed in are ignored, so two motions must not share a name. The last key's time
// in a key function should match the length given here.
Clip Once(const std::string& name, float length, bool loop, void (*keys)(AnimationClip&)) {
  if (auto existing = AssetLibrary<AnimationClip>::Find(name)) return existing;
  auto clip = AnimationClip::Create(name, length, loop);
  clip->SetRelative(true);
  keys(*clip);
  AssetLibrary<AnimationClip>::Add(name, clip);
  return clip;
}

// A controller with the three states every character's triggers name, each entered from any
// state; the hop goes back to idle by itself.
void AddController(const std::string& name, Clip idle, Clip walk, Clip jump) {
  // The clips are already in their own library by now, since the caller's arguments are evaluated
  // before this test.
  if (AssetLibrary<AnimatorController>::Find(name)) return;
  auto controller = AnimatorController::Create(name);
  controller->State("Idle", std::move(idle))
      .State("Walk", std::move(walk))
      .State("Jump", std::move(jump))
      .Then("Idle")
      .Transition(AnimatorController::kAnyState, "Idle", "Idle")
      .Transition(AnimatorController::kAnyState, "Walk", "Walk")
      .Transition(AnimatorController::kAnyState, "Jump", "Jump");
  AssetLibrary<AnimatorController>::Add(name, controller);
}

// A plain hop of the body, for smashes and jump styles.
void HopKeys(AnimationClip& c) {
  // Seven keys trace half a sine wave: at i = 3, f is 0.5, so the body is 0.4 up at 0.12 seconds.
  // The last key is set to exactly zero because the sine of a rounded pi is not, and the body
  // would end slightly off its rest height.
  for (int i = 0; i <= 6; ++i) {
    const float f = float(i) / 6;
    c.PositionKey("Body", 0.24f * f, {0, i == 6 ? 0.0f : 0.4f * std::sin(3.14159265f * f), 0});
  }
}

// The spiked brute: breathes heavily in place, and waddles side to side as it stomps.
void BruteIdleKeys(AnimationClip& c) {
  c.ScaleKey("Body", 0.0f, {1, 1, 1})
      .ScaleKey("Body", 0.6f, {1.06f, 0.93f, 1.06f})
      .ScaleKey("Body", 1.2f, {1, 1, 1})
      .EulerKey("Body", 0.0f, {0, -6, 0})
      .EulerKey("Body", 0.6f, {0, 6, 0})
      .EulerKey("Body", 1.2f, {0, -6, 0});
}
void BruteWalkKeys(AnimationClip& c) {
  // Five keys, 0.125 seconds apart, fill the 0.5 second loop. The roll runs 0, 9, 0, -9, 0 degrees
  // and the body rises 0.1 at each tilt, so one loop holds two steps.
  for (int i = 0; i <= 4; ++i) {
    const float t = 0.125f * float(i);
    const float side = i % 2 == 0 ? 0.0f : (i == 1 ? 9.0f : -9.0f);
    c.EulerKey("Body", t, {4, 0, side}).PositionKey("Body", t, {0, i % 2 == 1 ? 0.1f : 0.0f, 0});
  }
}

// The snapper: snaps its claws while it lurks, and scuttles with a sideways shimmy.
void SnapperIdleKeys(AnimationClip& c) {
  // The claws take turns: the left one peaks at 0.15 seconds and the right one at 0.6, half a loop
  // later. The repeated zero keys hold a claw still while the other moves.
  c.EulerKey("Body/ClawLeft", 0.0f, {0, 0, 0})
      .EulerKey("Body/ClawLeft", 0.15f, {0, 22, 0})
      .EulerKey("Body/ClawLeft", 0.3f, {0, 0, 0})
      .EulerKey("Body/ClawLeft", 0.9f, {0, 0, 0})
      .EulerKey("Body/ClawRight", 0.0f, {0, 0, 0})
      .EulerKey("Body/ClawRight", 0.45f, {0, 0, 0})
      .EulerKey("Body/ClawRight", 0.6f, {0, -22, 0})
      .EulerKey("Body/ClawRight", 0.75f, {0, 0, 0})
      .PositionKey("Body", 0.0f, {0, 0, 0})
      .PositionKey("Body", 0.45f, {0, 0.04f, 0})
      .PositionKey("Body", 0.9f, {0, 0, 0});
}
void SnapperWalkKeys(AnimationClip& c) {
  for (int i = 0; i <= 4; ++i) {
    const float t = 0.075f * float(i);
    const float sway = i % 2 == 0 ? 0.0f : (i == 1 ? 1.0f : -1.0f);
    c.PositionKey("Body", t, {0.06f * sway, i % 2 == 1 ? 0.05f : 0.0f, 0}).EulerKey("Body", t, {0, 0, 7 * sway});
  }
  // One key per claw is enough, as their pitch does not change during the walk.
  c.EulerKey("Body/ClawLeft", 0.0f, {-12, 0, 0}).EulerKey("Body/ClawRight", 0.0f, {-12, 0, 0});
}

// The lantern bearer: floats and lets its lanterns sway, and leans into its glide.
void BearerIdleKeys(AnimationClip& c) {
  c.PositionKey("Body", 0.0f, {0, 0, 0})
      .PositionKey("Body", 1.0f, {0, 0.12f, 0})
      .PositionKey("Body", 2.0f, {0, 0, 0})
      .EulerKey("Body/Yoke", 0.0f, {0, 0, -5})
      .EulerKey("Body/Yoke", 1.0f, {0, 0, 5})
      .EulerKey("Body/Yoke", 2.0f, {0, 0, -5});
}
void BearerWalkKeys(AnimationClip& c) {
  // Equal keys at both ends keep the lean constant while the height swings between 0.06 and 0.14,
  // so the glide stays above the rest height throughout.
  c.EulerKey("Body", 0.0f, {9, 0, 0})
      .EulerKey("Body", 0.8f, {9, 0, 0})
      .PositionKey("Body", 0.0f, {0, 0.06f, 0})
      .PositionKey("Body", 0.4f, {0, 0.14f, 0})
      .PositionKey("Body", 0.8f, {0, 0.06f, 0})
      .EulerKey("Body/Yoke", 0.0f, {0, 0, 4})
      .EulerKey("Body/Yoke", 0.4f, {0, 0, -4})
      .EulerKey("Body/Yoke", 0.8f, {0, 0, 4});
}

// The slime: wobbles in place, stretches as it leaves the ground and splats as it lands.
void SlimeIdleKeys(AnimationClip& c) {
  c.ScaleKey("Body", 0.0f, {1, 1, 1}).ScaleKey("Body", 0.5f, {1.12f, 0.86f, 1.12f}).ScaleKey("Body", 1.0f, {1, 1, 1});
}
void SlimeWalkKeys(AnimationClip& c) {
  c.ScaleKey("Body", 0.0f, {1, 1, 1})
      .ScaleKey("Body", 0.2f, {0.92f, 1.1f, 1.05f})
      .ScaleKey("Body", 0.4f, {1, 1, 1});
}
void SlimeHopKeys(AnimationClip& c) {
  // Starts already squashed rather than at rest, and ends at the rest scale, which is also the
  // first key of the idle clip that follows it. Only the scale is keyed here; this clip does not
  // lift the body.
  c.ScaleKey("Body", 0.0f, {1.18f, 0.78f, 1.18f})
      .ScaleKey("Body", 0.1f, {0.84f, 1.26f, 0.84f})
      .ScaleKey("Body", 0.35f, {0.92f, 1.12f, 0.92f})
      .ScaleKey("Body", 0.48f, {1.22f, 0.74f, 1.22f})
      .ScaleKey("Body", 0.6f, {1, 1, 1});
}

}  // namespace

void RegisterEnemyAssets() {
  AddMaterial("BruteCrimson", "#B8323C");
  AddMaterial("Bone", "#EFE4C6");
  AddMaterial("SnapperPurple", "#8756C9");
  AddMaterial("SnapperShell", "#5E3A96");
  AddMaterial("BearerRobe", "#2F8A80");
  AddMaterial("BearerHood", "#236B64");
  AddMaterial("HoodShadow", "#141018");
  AddMaterial("LanternGlow", "#FFD36A", "#C98A12");
  AddMaterial("SlimeJelly", "#6FCF4ADC", "#123A08", true);
  AddMaterial("SlimeGlow", "#B6FF7A", "#4FA824");
  AddMaterial("BoltGlow", "#FFB04A", "#C4500C");

  // One clip shared by three controllers, so a change to its keys shows in all of them. The slime
  // has its own hop.
  auto hop = Once("EnemyHop", 0.24f, false, HopKeys);
  AddController("BruteController", Once("BruteIdle", 1.2f, true, BruteIdleKeys),
                Once("BruteWalk", 0.5f, true, BruteWalkKeys), hop);
  AddController("SnapperController", Once("SnapperIdle", 0.9f, true, SnapperIdleKeys),
                Once("SnapperWalk", 0.3f, true, SnapperWalkKeys), hop);
  AddController("BearerController", Once("BearerIdle", 2.0f, true, BearerIdleKeys),
                Once("BearerWalk", 0.8f, true, BearerWalkKeys), hop);
  AddController("SlimeController", Once("SlimeIdle", 1.0f, true, SlimeIdleKeys),
                Once("SlimeWalk", 0.4f, true, SlimeWalkKeys), Once("SlimeHop", 0.6f, false, SlimeHopKeys));
}

}  // namespace grel
