#pragma once
// A straight piece of sliding ground: turns itself and sets its push from one travel direction.
// Its model at rotation 0 pushes towards the top (+z).
#include "tiles/SlidingGround.h"

namespace grel {

class SlidingGroundStraight : public SlidingGround {
 public:
  enum class Direction { TOP_BOTTOM = 0, BOTTOM_TOP = 1, LEFT_RIGHT = 2, RIGHT_LEFT = 3 };

  Direction currentDirection = Direction::BOTTOM_TOP;

  void InspectorUpdate() override;
};

}  // namespace grel
