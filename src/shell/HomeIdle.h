#pragma once
// The chosen character standing idle in a scene of the shell (the home screen's corner, the
// splash): a copy of the player's figure (Templates/Characters/Player, its Pivot with the
// animator the boards use) dressed as the character chosen on the characters page. It breathes
// with the game's own idle clip, glances to one side and the other now and then, and every so
// often hops on the spot with the game's hop. Under reduced motion it stands still.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace grel {

class SceneObject;

class HomeIdle : public Behaviour {
 public:
  float lookAngle = 30;    // degrees either side of facing forward
  float lookEvery = 2.4f;  // seconds between glances
  float lookSpeed = 5;     // how quickly a glance turns the head round (1/s)
  float hopEvery = 6;      // seconds between hops; 0: never

  void OnCreate() override;
  void OnFrame() override;

  // The figure copied under this object (its "Pivot"), or null when the template is unusable.
  SceneObject* Figure() const { return figure_.Get(); }
  // Degrees the figure turns right at this moment of the idle clock.
  float LookTarget(float idleSeconds) const;

 private:
  Ref<SceneObject> figure_;
  float clock_ = 0;     // seconds of idling, stopped under reduced motion
  float yaw_ = 0;       // degrees, where the figure looks now
  float untilHop_ = 0;  // seconds
};

}  // namespace grel
