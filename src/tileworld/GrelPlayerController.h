#pragma once
// The player's character: turns taps and swipes into grid steps in the board's frame, keeps a
// released swipe alive for a moment so that a swipe made during a step is not lost, ends the
// level on the goal cell, and reports lost lives and death to the event hub.
#include <vector>

#include "tileworld/GrelCharacterController.h"

namespace grel {

class GrelPlayerController : public GrelCharacterController {
 public:
  bool tapToMove = true;
  float dragThreshold = 2.5f;   // shortest swipe, percent of the screen height
  float touchDragTime = 0.25f;  // seconds a released input stays available
  std::vector<Vec2> touchPositions;

  void OnStart() override;
  void OnFrame() override;

  const Vec3& VerticalVector() const { return verticalVector; }
  const Vec3& HorizontalVector() const { return horizontalVector; }
  float DragDistance() const { return dragDistance; }

 protected:
  void LifeLost(int currentLives) override;
  void CharacterDead() override;

 private:
  // The direction of a finished touch, from its recorded positions.
  void EvaluateGesture(int& h, int& v) const;

  Vec3 verticalVector{0, 1, 0};
  Vec3 horizontalVector{-1, 0, 0};
  Vec2 touchOrigin{-1, -1};
  bool touchConsumed = false;
  float currentTouchDragTime = 0;
  float dragDistance = 0;
  bool setIdlePosition = true;
};

}  // namespace grel
