/*
 * Turns touches into a direction and, while the character is idle, into step attempts. OnStart
 * first projects two world axes to the screen; OnFrame then tests for the goal, reads the touch
 * through EvaluateGesture, stores the direction in the base class and calls AttemptMove.
 */
#include "tileworld/GrelPlayerController.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/PatternSettings.h"
#include "tileworld/Tags.h"

namespace grel {
namespace {
Vec3 NormalisedOrZero(const Vec3& v) {
  float len = glm::length(v);
  return len > 0 ? v / len : Vec3(0, 0, 0);
}
}  // namespace

void GrelPlayerController::OnStart() {
  if (Camera* camera = Camera::Primary()) {
    Vec3 origin = camera->WorldToScreen({0, 0, 0});
    // Differences of projected points give the screen directions of world +z here and of world -x
    // below, so a swipe is compared with the board as the camera shows it.
    verticalVector = NormalisedOrZero(origin - camera->WorldToScreen({0, 0, -1}));
    horizontalVector = NormalisedOrZero(origin - camera->WorldToScreen({1, 0, 0}));
  } else {
    Log::Warning("GrelPlayerController found no main camera; swipes use the screen axes");
  }
  dragDistance = dragThreshold / 100.0f * float(Screen::Height());
  GrelCharacterController::OnStart();
}

void GrelPlayerController::EvaluateGesture(int& h, int& v) const {
  // A touch that began while input was not read has no positions: it counts as a tap.
  Vec2 s = touchPositions.size() >= 2 ? touchPositions.back() - touchPositions.front() : Vec2(0, 0);
  float m = glm::length(s);
  // A tap returns before the flips below, so it gives v = -1 whatever they are set to.
  if (m <= dragDistance && tapToMove) {
    h = 0;
    v = -1;
    return;
  }
  Vec3 n = m > 0 ? Vec3(s / m, 0) : Vec3(0, 0, 0);
  float dh = glm::dot(n, horizontalVector);
  float dv = glm::dot(n, verticalVector);
  // With the default vectors a swipe of (30, 10) gives dh of about -0.95 and dv of about 0.32, so
  // h = 1 and v = 0 before the flips; equal sizes go to the vertical axis.
  if (std::fabs(dh) > std::fabs(dv)) {
    h = dh > 0 ? -1 : 1;
    v = 0;
  } else {
    h = 0;
    v = dv > 0 ? 1 : -1;
  }
  if (flipHorizontalInput) h = -h;
  if (flipVerticalInput) v = -v;
}

void GrelPlayerController::OnFrame() {
  if (!(Time::TimeScale() > 0) || !activate) return;

  if (parentGroundCollider && parentGroundCollider->GetSceneObject().HasTag(tags::kGoal)) {
    if (GrelManager::instance) GrelManager::instance->EndLevel();
    else Log::Warning("You need the GrelManager object in your scene to trigger the next level function!");
    // Makes the following frames return at the first test, so EndLevel is not called again while
    // the character stands on the goal.
    activate = false;
    return;
  }

  int h = 0, v = 0;
  if (Input::TouchCount() == 0) {
    // A released touch repeats the stored direction until a step is tried or its time runs out:
    // with 0.25 left and frames of 0.1, three frames count down and the fourth consumes it.
    if (!touchConsumed) {
      h = horizontal;
      v = vertical;
      if (currentTouchDragTime > 0) currentTouchDragTime -= Time::FrameTime();
      else touchConsumed = true;
    }
  } else {
    touchConsumed = false;
    currentTouchDragTime = touchDragTime;
    Touch touch = Input::TouchAt(0);
    switch (touch.phase) {
      case TouchPhase::Began:
        touchPositions.clear();
        touchPositions.push_back(touch.position);
        break;
      case TouchPhase::Moved: touchPositions.push_back(touch.position); break;
      case TouchPhase::Ended:
        // A fast flick may move only in the frame it is released in, with no Moved frame of its
        // own: then its release position counts, or it would read as a tap. A touch that did
        // move is read from its recorded positions alone.
        if (touchPositions.size() < 2) touchPositions.push_back(touch.position);
        EvaluateGesture(h, v);
        break;
      default: break;
    }
  }

  if (skipTurn) {
    skipTurn = false;
  } else if (movementStyle == MovementStyle::CONTINUOS_JUMP || movementStyle == MovementStyle::CONTINUOS_WALK) {
    // Without input these styles keep their direction, while the branch below stores zeros and so
    // ends the movement.
    if (h != 0) SetDirection(h, 0);
    if (v != 0) SetDirection(0, v);
  } else {
    SetDirection(h, v);
  }

  if (!idle) return;
  if (horizontal != 0 || vertical != 0) {
    if (horizontal != 0) vertical = 0;
    AttemptMove();
    touchConsumed = true;
    setIdlePosition = true;
  } else if (setIdlePosition) {
    // Runs once after the last attempt, and in the first idle frame without a direction, to place
    // the character exactly over its parent cell.
    if (Transform* cell = GetTransform().Parent())
      GetTransform().SetPosition(cell->Position() + Vec3(0, PatternSettings::playerYOffset, 0));
    setIdlePosition = false;
  }
}

void GrelPlayerController::LifeLost(int currentLives) {
  if (GrelManager::instance) GrelManager::instance->PlayerLifeLost(currentLives);
  GrelCharacterController::LifeLost(currentLives);
}

void GrelPlayerController::CharacterDead() {
  if (GrelManager::instance) GrelManager::instance->PlayerDead();
  GrelCharacterController::CharacterDead();
}

}  // namespace grel
