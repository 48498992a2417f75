/*
 * Looks up one travel direction and sets the yaw and the push from the same row, so the model and
 * the movement stay in step.
 */
#include "tiles/SlidingGroundStraight.h"

#include "platform/core/SceneObject.h"

namespace grel {
namespace {
struct Setting {
  SlidingGroundStraight::Direction direction;
  float yaw;
  int horizontal, vertical;
};
using D = SlidingGroundStraight::Direction;
// A yaw of 90 turns the model's +z to +x, which matches LEFT_RIGHT with horizontal 1.
constexpr Setting kSettings[] = {
    {D::TOP_BOTTOM, 180, 0, -1},
    {D::BOTTOM_TOP, 0, 0, 1},
    {D::LEFT_RIGHT, 90, 1, 0},
    {D::RIGHT_LEFT, -90, -1, 0},
};
}  // namespace

void SlidingGroundStraight::InspectorUpdate() {
  for (const Setting& s : kSettings) {
    if (s.direction != currentDirection) continue;
    GetTransform().SetLocalEuler({0, s.yaw, 0});
    horizontal = s.horizontal;
    vertical = s.vertical;
    return;
  }
}

}  // namespace grel
