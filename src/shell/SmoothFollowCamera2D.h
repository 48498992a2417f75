#pragma once
// Glides after a target in x and z with a damped spring, keeping its own height (the endless
// mode's camera).
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class SmoothFollowCamera2D : public Behaviour {
 public:
  Ref<Transform> target;
  Vec3 targetOffset{0, 0, 0};  // only x and z are used
  float smoothTime = 0.15f;    // seconds
  // Vertical limits are carried as settings but never applied: the follower keeps its height.
  bool verticalMaxEnabled = false;
  float verticalMax = 0;
  bool verticalMinEnabled = false;
  float verticalMin = 0;
  bool horizontalMaxEnabled = false;
  float horizontalMax = 0;  // world x
  bool horizontalMinEnabled = false;
  float horizontalMin = 0;  // world x

  void OnFrame() override;
  const Vec3& Velocity() const { return velocity; }

 private:
  Vec3 velocity{0, 0, 0};
};

}  // namespace grel
