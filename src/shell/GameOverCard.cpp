/*
 * Runs the card's entrance and its confetti on two separate clocks, both fed by unscaled frame
 * time. Show settles the texts and marks, resets the state and draws the starting look; from then
 * on each OnFrame draws the look for the present clock and only then advances it. The drawing step
 * itself notices that the entrance is complete and lands the card once, which starts the confetti
 * and the chime after a new best. Until Show is called, frames do nothing.
 */
#include "shell/GameOverCard.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/tween/Easing.h"
#include "platform/tween/IAlphaTarget.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "shell/BestRun.h"

namespace grel {
namespace {
constexpr float kConfettiSeconds = 1.6f;
constexpr float kConfettiGravity = -1400.0f;  // reference units per second squared (y is up)
const Color kConfettiColors[] = {
    {1.0f, 0.82f, 0.2f, 1}, {0.95f, 0.35f, 0.3f, 1}, {0.3f, 0.75f, 0.65f, 1},
    {0.45f, 0.6f, 1.0f, 1}, {1.0f, 0.6f, 0.85f, 1},  {1.0f, 1.0f, 1.0f, 1},
};

std::string Line(const std::string& caption, int value) {
  return caption.empty() ? std::to_string(value) : caption + " " + std::to_string(value);
}
}  // namespace

int GameOverCard::StoredBest() const { return bestKey.empty() ? 0 : PersistentStore::GetInt(bestKey, 0); }

void GameOverCard::Show(int result, int bestBefore) {
  // Taking the higher of the two gives the right best whether or not the mode has already stored
  // this result.
  best_ = std::max(StoredBest(), result);
  // A replay is of the kept best run itself: it ends as that run ended, on a new best.
  const int before = BestRun::IsReplaying() ? std::min(bestBefore, result - 1) : bestBefore;
  // An equal result is no new best: 52 against 52 fails. In a replay the same numbers give a
  // `before` of 51, so it passes. The `startsAt` test applies to both.
  newBest_ = result > startsAt && result > before;
  if (resultText) resultText->SetText(Line(resultCaption, result));
  if (bestText) bestText->SetText(Line(bestCaption, best_));
  if (newBestMark) newBestMark->SetActive(newBest_);
  if (usualMark) usualMark->SetActive(!newBest_);
  ClearConfetti();
  Transform& t = GetTransform();
  // Apply shifts the card away from this height, so reading it again on a second Show during an
  // entrance would take a displaced position for the rest.
  if (!haveRest_) {
    restY_ = t.LocalPosition().y;
    haveRest_ = true;
  }
  // The designed alphas are taken once: a card shown again mid-entrance must not keep the
  // half-faded ones.
  if (faded_.empty())
    for (Behaviour* element : GetSceneObject().FindAllInChildren<Behaviour>(true))
      if (auto* target = dynamic_cast<IAlphaTarget*>(element)) faded_.push_back({Ref<Behaviour>(element), target->Alpha()});
  shown_ = true;
  landed_ = false;
  clock_ = 0;
  Apply();
}

float GameOverCard::Entrance() const {
  if (!shown_) return 0;
  // With no duration the entrance is a single step at `delay`, and the division below never meets
  // a zero.
  if (seconds <= 0) return clock_ >= delay ? 1.0f : 0.0f;
  return std::clamp((clock_ - delay) / seconds, 0.0f, 1.0f);
}

void GameOverCard::OnFrame() {
  if (!shown_) return;
  Apply();
  MoveConfetti();
  clock_ += Time::UnscaledFrameTime();
}

void GameOverCard::Apply() {
  const float k = Entrance();
  // Scales the designed alpha rather than the current one, so repeated calls do not compound: 0.8
  // at k = 0.5 is 0.4 each time.
  for (const Faded& f : faded_)
    if (auto* target = dynamic_cast<IAlphaTarget*>(f.owner.Get())) target->SetAlpha(f.alpha * k);
  Transform& t = GetTransform();
  Vec3 p = t.LocalPosition();
  // At k = 0 the card is `rise` units below its rest. OutBack passes 1 before it settles, so the
  // card goes a little above its place and drops back.
  p.y = restY_ - rise * (1.0f - Easing::Evaluate(Ease::OutBack, k, 1.7f, 0));
  t.SetLocalPosition(p);
  // k stays at 1 on later frames, so `landed_` keeps this to once per Show. With no delay and no
  // duration it happens inside Show itself.
  if (!landed_ && k >= 1.0f) Land();
}

void GameOverCard::Land() {
  landed_ = true;
  if (!newBest_) return;
  ThrowConfetti();
  if (audioSource && newBestClip && audioSource->IsActiveAndEnabled()) audioSource->PlayOneShot(newBestClip);
}

void GameOverCard::ThrowConfetti() {
  World& world = *GetWorld();
  for (int i = 0; i < confettiCount; ++i) {
    SceneObject* piece = world.CreateObject("Confetti", &GetTransform());
    auto* rect = piece->AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.8f};
    rect->size = {22.0f, 34.0f};
    auto* image = piece->AddComponent<UiImage>();
    image->color = kConfettiColors[i % std::size(kConfettiColors)];
    confetti_.emplace_back(image);
  }
  confettiClock_ = 0;
  MoveConfetti();
}

void GameOverCard::MoveConfetti() {
  if (confetti_.empty()) return;
  const float t = confettiClock_;
  // Opaque for the first 0.96 s, then fading evenly to nothing at 1.6 s; at 1.28 s the alpha is
  // 0.5.
  const float fade = 1.0f - std::clamp((t - 0.6f * kConfettiSeconds) / (0.4f * kConfettiSeconds), 0.0f, 1.0f);
  for (std::size_t i = 0; i < confetti_.size(); ++i) {
    UiImage* image = confetti_[i].Get();
    if (!image) continue;
    // Spread by the golden angle, so the pieces fan out evenly with no draw from the shared
    // generator (replays of a run depend on it).
    const float a = 2.3999632f * float(i);
    // The remainder runs 0, 2, 4, 1, 3, so neighbouring pieces leave at 700, 890, 1080, 795 and
    // 985.
    const float speed = 700.0f + 380.0f * float((i * 7) % 5) / 4.0f;
    const Vec3 v{speed * std::cos(a), 450.0f + 0.8f * speed * std::abs(std::sin(a)), 0};
    // The position is worked out from the time alone, so no velocity needs keeping per piece.
    image->GetTransform().SetLocalPosition({v.x * t, v.y * t + 0.5f * kConfettiGravity * t * t, 0});
    image->angle = 40.0f * float(i) + 520.0f * t * (i % 2 == 0 ? 1.0f : -1.0f);
    image->color.a = fade;
  }
  if (t >= kConfettiSeconds) {
    ClearConfetti();
    return;
  }
  confettiClock_ += Time::UnscaledFrameTime();
}

void GameOverCard::ClearConfetti() {
  for (const Ref<UiImage>& image : confetti_)
    if (image) GetWorld()->Destroy(&image->GetSceneObject());
  confetti_.clear();
}

}  // namespace grel
