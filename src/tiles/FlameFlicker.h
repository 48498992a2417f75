#pragma once
// The look of a flame: each time it is lit it shoots up from a small lick to its full size, then
// keeps flickering and leaning. Only the scale and turn of its own object change, never a
// hurting volume. Layers of one fire each get a `phase` of their own, so that they never move
// as one sheet.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace grel {

class FlameFlicker : public Behaviour {
 public:
  float riseTime = 0.18f;     // seconds from a lick to full height
  float startHeight = 0.15f;  // share of the full height when lit
  float flicker = 0.12f;      // share by which the height wavers
  float flickerSpeed = 11;    // radians per second
  float phase = 0;            // radians added to the waver, to set layers apart
  float sway = 0;             // degrees the flame leans back and forth about its base

  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

  // The height and lean at `age` seconds after lighting, `now` being the clock: pure, so that
  // layers with different phases can be seen to differ.
  struct Shape {
    Vec3 scale;
    Vec3 lean;  // degrees about x and z
  };
  Shape ShapeAt(float age, float now) const;

 private:
  Vec3 fullScale_{1, 1, 1};
  Vec3 restEuler_{0, 0, 0};
  double litAt_ = 0;
};

}  // namespace grel
