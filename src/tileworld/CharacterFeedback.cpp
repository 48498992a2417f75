#include "tileworld/CharacterFeedback.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/ParticleBurst.h"
#include "tileworld/ImpactMoment.h"

namespace grel {
namespace {
// A spring let go: starts at 1, swings through 0 and settles.
float Settle(float t, float rate, float swing) { return std::exp(-rate * t) * std::cos(swing * t); }
}  // namespace

void CharacterFeedback::OnStart() {
  if (!body || haveRest_) return;
  rest_ = body->LocalRotation();
  restScale_ = body->LocalScale();
  haveRest_ = true;
}

void CharacterFeedback::Play(const std::shared_ptr<AudioClip>& clip) {
  if (clip && audioSource && audioSource->IsActiveAndEnabled()) audioSource->PlayOneShot(clip);
}

void CharacterFeedback::Burst(const Ref<ParticleBurst>& burst) {
  if (burst && burst->GetSceneObject().ActiveInTree()) burst->Play();
}

void CharacterFeedback::SetPose(float leanDegrees, float turnDegrees, const Vec3& scale) {
  if (!body) return;
  body->SetLocalRotation(rest_ * math::AngleAxis(turnDegrees, {0, 1, 0}) * math::AngleAxis(leanDegrees, {1, 0, 0}));
  body->SetLocalScale(restScale_ * scale);
}

void CharacterFeedback::Begin(Routine motion, Change change) {
  OnStart();
  last_ = change;
  if (moving_) StopRoutine(motion_);
  moving_ = true;
  motion_ = StartRoutine(std::move(motion));
}

void CharacterFeedback::Hit() {
  safe_ = true;
  Play(hitSound);
  Play(shieldSound);
  Burst(hitBurst);
  Burst(shieldBurst);
  Begin(Recoil(), Change::Hit);
}

void CharacterFeedback::Recovered() {
  safe_ = false;
  Play(readySound);
  Burst(readyBurst);
  Begin(Pop(), Change::Recovered);
}

void CharacterFeedback::Smash(float seconds) {
  Play(smashSound);
  Begin(Lunge(seconds), Change::Smash);
}

void CharacterFeedback::Fall() {
  Play(fallSound);
  Burst(fallBurst);
  Begin(Tumble(), Change::Fall);
  if (fallMoment) {
    SceneObject* moment = GetWorld()->Copy(fallMoment->GetSceneObject(), GetTransform().Position(), math::Identity());
    moment->SetName(fallMoment->GetSceneObject().Name());
  }
}

void CharacterFeedback::Died(SceneObject& effect) {
  last_ = Change::Died;
  auto* moment = effect.GetComponent<ImpactMoment>();
  if (!moment || !body) return;
  SceneObject* copy = GetWorld()->Copy(body->GetSceneObject());
  // The copy is show only: it must not be bobbed by the animator, nor found as the body.
  for (Animator* animator : copy->FindAllInChildren<Animator>(true)) animator->SetEnabled(false);
  copy->SetName("Remains");
  Transform& t = copy->GetTransform();
  t.SetPosition(body->Position());
  t.SetRotation(body->Rotation());
  t.SetParent(&effect.GetTransform(), true);
  moment->Adopt(*copy);
}

Routine CharacterFeedback::Recoil() {
  // Thrown back and squashed, springing upright; then a gentle pulse while it is safe.
  float t = 0;
  while (t < 0.5f) {
    const float s = Settle(t, 7.0f, 13.0f);
    SetPose(-recoil * s, 0, {1 + 0.12f * s, 1 - 0.2f * s, 1 + 0.12f * s});
    co_await NextFrame();
    t += Time::FrameTime();
  }
  while (safe_) {
    SafeBeat(t);
    co_await NextFrame();
    t += Time::FrameTime();
  }
  SetPose(0, 0, {1, 1, 1});
  moving_ = false;
}

void CharacterFeedback::SafeBeat(float t) {
  const float beat = 1 + 0.05f * std::sin(2.0f * math::kPi * 3.0f * t);
  SetPose(0, 0, {beat, beat, beat});
}

Routine CharacterFeedback::Pop() {
  // A quick swell and back: ready again.
  for (float t = 0; t < 0.25f; t += Time::FrameTime()) {
    const float swell = 1 + 0.15f * std::sin(math::kPi * t / 0.25f);
    SetPose(0, 0, {swell, swell, swell});
    co_await NextFrame();
  }
  SetPose(0, 0, {1, 1, 1});
  moving_ = false;
}

Routine CharacterFeedback::Lunge(float seconds) {
  // Leaning into the blow and back, flattening a little as it lands, dust thrown at the blow.
  const float length = seconds > 0 ? seconds : 0.2f;
  bool struck = false;
  for (float t = 0; t < length; t += Time::FrameTime()) {
    const float f = t / length;
    if (!struck && f >= 0.5f) {
      struck = true;
      Burst(smashBurst);
    }
    const float squash = 0.12f * std::exp(-30.0f * (f - 0.5f) * (f - 0.5f));
    SetPose(lunge * std::sin(math::kPi * f), 0, {1 + squash * 0.5f, 1 - squash, 1 + squash * 0.5f});
    co_await NextFrame();
  }
  if (!struck) Burst(smashBurst);
  // A smash in the safe moments after a hit: the pulse goes on.
  for (float t = 0; safe_; t += Time::FrameTime()) {
    SafeBeat(t);
    co_await NextFrame();
  }
  SetPose(0, 0, {1, 1, 1});
  moving_ = false;
}

Routine CharacterFeedback::Tumble() {
  // Head over heels, shrinking into the dark below; it stays gone until the character is.
  float t = 0;
  while (true) {
    const float left = fallShrink > 0 ? std::max(0.0f, 1 - t / fallShrink) : 0.0f;
    SetPose(tumble * t, 0.3f * tumble * t, Vec3(0.05f + 0.95f * left * left));
    co_await NextFrame();
    t += Time::FrameTime();
  }
}

}  // namespace grel
