#include "tileworld/ImpactMoment.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Motion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/UiImage.h"

namespace grel {
namespace {
float Fraction(float t, float seconds) { return seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f; }
}  // namespace

void ImpactMoment::Adopt(SceneObject& remains) {
  Transform& t = remains.GetTransform();
  remains_ = Ref<Transform>(&t);
  remainsAt_ = t.Position();
  remainsTurn_ = t.Rotation();
  remainsScale_ = t.LocalScale();
  looks_.clear();
  for (MeshDrawer* drawer : remains.FindAllInChildren<MeshDrawer>(true)) {
    looks_.push_back({Ref<MeshDrawer>(drawer), drawer->material});
    if (whiteMaterial) drawer->material = whiteMaterial;
  }
  white_ = whiteMaterial != nullptr;
  PoseRemains();
}

void ImpactMoment::OnStart() {
  elapsed_ = -delay;
  if (flash) flash->SetAlpha(FlashLevel());
  // Kept running for the moment's whole life: each frame's shake comes off after its drawing.
  StartRoutine(TakeShakeOff());
}

float ImpactMoment::FlashLevel() const {
  if (elapsed_ < 0) return 0;
  // A gentler flash for whoever asked for less motion; one flash is never a flicker.
  const float strength = Motion::Reduced() ? 0.5f : 1.0f;
  return strength * flashAlpha * (1.0f - Fraction(elapsed_, flashSeconds));
}

Vec3 ImpactMoment::ShakeOffset() const {
  if (elapsed_ < 0) return {0, 0, 0};
  const float left = 1.0f - Fraction(elapsed_, shakeSeconds);
  const float reach = shake * Motion::ShakeFactor() * left * left;
  if (reach <= 0) return {0, 0, 0};
  // Two unrelated frequencies, so the shake wanders rather than swinging on one line; no draw
  // from the shared generator, which replays of a run depend on.
  constexpr float kTau = 6.2831853f;
  return {reach * std::sin(kTau * 17.0f * elapsed_ + 0.6f), reach * std::sin(kTau * 13.0f * elapsed_ + 2.1f), 0};
}

bool ImpactMoment::RemainsShown() const { return remains_ && remains_->GetSceneObject().ActiveFlag(); }

void ImpactMoment::OnFrame() {
  const float dt = Time::FrameTime();
  if (elapsed_ < 0) {
    elapsed_ = std::min(0.0f, elapsed_ + dt);
    return;
  }
  // The slow part of the remains' clock: what is left of it this frame runs at slowPace.
  const float slow = std::clamp(slowSeconds - elapsed_, 0.0f, dt);
  remainsClock_ += slow * slowPace + (dt - slow);
  elapsed_ += dt;
  if (flash) flash->SetAlpha(FlashLevel());
  PoseRemains();
}

void ImpactMoment::PoseRemains() {
  if (!remains_) return;
  if (white_ && remainsClock_ >= whiteSeconds) {
    for (const Look& look : looks_)
      if (look.drawer) look.drawer->material = look.material;
    white_ = false;
  }
  const float u = Fraction(remainsClock_, remainsSeconds);
  if (u >= 1.0f) {
    remains_->GetSceneObject().SetActive(false);
    return;
  }
  // Up and back down on an arc, turning over, shrinking to nothing at the end.
  const Vec3 up{0, rise * 4.0f * u * (1.0f - u), 0};
  remains_->SetPosition(remainsAt_ + up);
  remains_->SetRotation(math::AngleAxis(spin * remainsClock_, glm::normalize(Vec3(0.35f, 1.0f, 0.2f))) * remainsTurn_);
  const float size = 1.0f - u * u;
  remains_->SetLocalScale(remainsScale_ * size);
}

void ImpactMoment::OnLateFrame() {
  RemoveShake();
  Camera* camera = Camera::Primary();
  const Vec3 offset = ShakeOffset();
  if (!camera || offset == Vec3(0, 0, 0)) return;
  Transform& t = camera->GetTransform();
  applied_ = t.Right() * offset.x + t.Up() * offset.y;
  t.SetPosition(t.Position() + applied_);
  shaken_ = Ref<Transform>(&t);
}

void ImpactMoment::RemoveShake() {
  if (shaken_) shaken_->SetPosition(shaken_->Position() - applied_);
  shaken_.Reset();
  applied_ = {0, 0, 0};
}

Routine ImpactMoment::TakeShakeOff() {
  for (;;) {
    co_await EndOfFrame();
    RemoveShake();
  }
}

void ImpactMoment::OnDestroyed() { RemoveShake(); }

}  // namespace grel
