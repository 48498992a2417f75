#pragma once
// A corner piece of sliding ground: one model serves all eight turns, turned by a quarter and
// mirrored as the turn needs. Its model at rotation 0 and scale 1 is entered from the top (+z)
// and left by the left (-x).
#include "tiles/SlidingGround.h"

namespace grel {

class SlidingGroundCorner : public SlidingGround {
 public:
  // The side it is entered from, then the side it is left by.
  enum class Direction {
    TOP_LEFT = 0, TOP_RIGHT = 1, BOTTOM_LEFT = 2, BOTTOM_RIGHT = 3,
    LEFT_TOP = 4, LEFT_BOTTOM = 5, RIGHT_TOP = 6, RIGHT_BOTTOM = 7,
  };

  Direction currentDirection = Direction::TOP_LEFT;

  void InspectorUpdate() override;
};

}  // namespace grel
