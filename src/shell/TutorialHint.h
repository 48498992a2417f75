#pragma once
// The first-run lesson of a dungeon mode: a hand that swipes and taps over a short text, shown
// while the player's character may move (not over a start menu), until it first moves, and
// never again after that (the store remembers it under `key`). Touches go through it.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grel {

class SceneObject;
class UiText;

class TutorialHint : public Behaviour {
 public:
  std::string key;              // e.g. "TutorialSeen.Game1"
  Ref<SceneObject> panel;       // the lesson's board, shown while the character may move
  Ref<SceneObject> hand;        // moved along the swipe, pressed at its ends
  Ref<UiText> label;
  std::string message;          // shown in `label` when set (each mode says what a tap does)
  float swipeDistance = 320.0f; // reference units
  float cycleSeconds = 2.0f;
  float movedDistance = 0.5f;   // world units the character must go for the lesson to count

  void OnStart() override;
  void OnFrame() override;
  // Marks the lesson learnt and hides it.
  void Learnt();

  static bool Seen(const std::string& key);

 private:
  void MoveHand(float phase);

  bool haveStart_ = false;
  Ref<SceneObject> player_;
  Vec3 start_{0, 0, 0};
  Vec3 handRest_{0, 0, 0};
  float clock_ = 0.0f;
};

}  // namespace grel
