#pragma once
// The scene's sun: a directional light shining along its object's forward (+z), and the ambient
// light of the scene (a sky colour from above blending into a ground colour from below).
// The renderer uses the first enabled light of the world.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/LiveList.h"

namespace grel {

class World;

class Light : public Behaviour {
 public:
  // Also the light of a scene that has none.
  static constexpr Color kDefaultColor{1.0f, 0.95f, 0.86f, 1.0f};
  static constexpr Color kDefaultAmbient{0.62f, 0.66f, 0.74f, 1.0f};
  static constexpr Color kDefaultGroundAmbient{0.44f, 0.38f, 0.33f, 1.0f};
  static constexpr float kDefaultShadowStrength = 0.8f;

  Color color = kDefaultColor;
  float intensity = 1.0f;
  Color ambient = kDefaultAmbient;              // light from the sky
  Color groundAmbient = kDefaultGroundAmbient;  // light bounced up from the ground
  bool shadows = true;
  float shadowStrength = kDefaultShadowStrength;  // 0: shadows invisible, 1: only ambient light in shadow

  Light();
  ~Light() override;

  Vec3 Direction() const;  // unit vector along which the light travels
  // The first enabled light on an active object of the world, or null.
  static Light* FirstOf(const World& world);

 private:
  friend class LiveList<Light>;
  int liveIndex_ = -1;
};

}  // namespace grel
