#pragma once
// Scenery beside a piece of road: plants `count` copies of its templates (trees, bushes) at
// spots between `nearX` and `farX` from the road on both sides, from `fromZ` to `toZ` along
// the piece, turned and sized a little differently. The spots come from the piece's place,
// not the game's random numbers, so a level always looks the same and the race's draws stay
// as they are.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace grel {

class Planter : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> plants;
  int count = 6;
  float nearX = 10, farX = 40;  // local, either side
  float fromZ = 0, toZ = 24;    // local
  float minScale = 0.8f, maxScale = 1.3f;

  void OnStart() override;

 private:
  float Next();  // 0..1
  std::uint32_t state_ = 1;
};

}  // namespace grel
