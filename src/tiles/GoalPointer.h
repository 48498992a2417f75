#pragma once
// The arrow at the screen's edge that points the way to the goal while the goal is out of sight:
// an interface element under a canvas (Templates/Interface/GoalPointer). It follows the goal
// nearest the player (the object tagged "Player"; the camera when there is none) among the
// active objects tagged "Goal", as the primary camera sees it, and shows its arrow child only
// while that goal is off the screen, pulsing gently at the edge on the line from the middle of
// the screen to the goal, every shape in it turned to point that way.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace grel {

class SceneObject;

class GoalPointer : public Behaviour {
 public:
  Ref<Transform> arrow;           // shown while the goal is off screen
  float edgeMargin = 90.0f;       // reference units from the screen's edge to the arrow's middle
  float lift = 1.5f;              // world units above the goal cell that the arrow aims at
  float searchInterval = 0.25f;   // seconds (unscaled) between looks for the nearest goal
  float pulse = 0.08f;            // the arrow grows and shrinks by this fraction
  float pulsePeriod = 0.9f;       // seconds

  void OnStart() override;
  // After the camera has moved for the frame.
  void OnLateFrame() override;

  bool Showing() const;
  // Where the arrow's middle is and which way it points (degrees counter-clockwise from screen
  // right), as last placed.
  Vec2 ScreenPoint() const { return point_; }
  float Heading() const { return heading_; }

 private:
  void Search();
  void Show(bool shown);

  Ref<SceneObject> goal_;
  float sinceSearch_ = 0;
  bool hadGoal_ = false;  // the last search found one, so losing it calls for a search at once
  Vec2 point_{0, 0};
  float heading_ = 0;
};

}  // namespace grel
