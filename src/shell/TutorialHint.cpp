#include "shell/TutorialHint.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "shell/KeepStore.h"
#include "platform/ui/UiText.h"
#include "tileworld/GrelCharacterController.h"

namespace grel {

bool TutorialHint::Seen(const std::string& key) { return !key.empty() && PersistentStore::GetInt(key, 0) == 1; }

void TutorialHint::OnStart() {
  if (Seen(key)) {
    GetSceneObject().SetActive(false);
    return;
  }
  if (hand) handRest_ = hand->GetTransform().LocalPosition();
  if (label && !message.empty()) label->SetText(message);
}

void TutorialHint::Learnt() {
  if (!key.empty()) {
    PersistentStore::SetInt(key, 1);
    KeepStore();
  }
  GetSceneObject().SetActive(false);
}

void TutorialHint::MoveHand(float phase) {
  if (!hand) return;
  // Swipe from left to right in the first half, lift and come back, then a tap: pressed
  // (smaller) for a moment and let go.
  Vec3 p = handRest_;
  float scale = 1.0f;
  if (phase < 0.45f) {
    const float t = phase / 0.45f;
    p.x += swipeDistance * (t - 0.5f);
    scale = 0.9f;
  } else if (phase < 0.6f) {
    p.x += swipeDistance * 0.5f * (1.0f - (phase - 0.45f) / 0.15f);
  } else if (phase > 0.72f && phase < 0.82f) {
    scale = 0.85f;
  }
  hand->GetTransform().SetLocalPosition(p);
  hand->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void TutorialHint::OnFrame() {
  // Unscaled: the hand keeps showing the gesture while the game waits for the start.
  clock_ += Time::UnscaledFrameTime();
  MoveHand(std::fmod(clock_, cycleSeconds) / cycleSeconds);

  if (!player_) {
    SceneObject* found = GetWorld()->FindWithTag("Player");
    if (panel) panel->SetActive(false);
    if (!found) return;
    player_ = Ref<SceneObject>(found);
    start_ = found->GetTransform().Position();
    return;
  }
  // Shown once the character may move: before that the mode's start menu has the screen.
  auto* controller = player_->GetComponent<GrelCharacterController>();
  if (panel) panel->SetActive(!controller || controller->activate);
  const Vec3 now = player_->GetTransform().Position();
  const float dx = now.x - start_.x, dz = now.z - start_.z;
  if (dx * dx + dz * dz >= movedDistance * movedDistance) Learnt();
}

}  // namespace grel
