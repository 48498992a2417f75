#pragma once
// The race's "Hold to drive" line. It goes, fading, once the player has held for a moment in a
// race that has started (they have read it), and while it is up it keeps off the road ahead of
// the car: where it was put if that is clear, else in the sky above the road, else just below
// the road ahead (over the car's own lane behind its nose, never in front of it); and always on
// the screen, whatever shape it turns to.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PixelRect.h"

namespace grel {

class Camera;

class RaceHint : public Behaviour {
 public:
  Ref<SceneObject> car;         // the player's car
  float roadHalfWidth = 7.2f;   // world units from the road's middle to its edge
  float nose = 2.2f;            // world units from the car's middle to its front
  float ahead = 45.0f;          // world units of road ahead that must stay clear
  float heldToLeave = 0.25f;    // seconds of holding, once racing, before it goes
  float fadeSeconds = 0.4f;
  float margin = 16.0f;         // reference units kept between the hint and the road ahead

  void OnStart() override;
  void OnFrame() override;

  // The screen rect of the road from the car's nose to `ahead` further on, clipped to the
  // screen; empty (zero size) with no car or camera.
  PixelRect RoadAheadRect() const;
  bool Leaving() const { return leaving_; }

 private:
  void KeepOffTheRoad();

  Vec3 home_{0, 0, 0};  // the hint's own local position, where it goes back to when that is clear
  float held_ = 0;
  float faded_ = 0;
  bool leaving_ = false;
};

}  // namespace grel
