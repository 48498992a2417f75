/*
 * Finds the current direction in a table and applies that row's yaw, mirroring and push together,
 * so the look and the carrying direction agree. The push points to the side the piece is left by.
 */
#include "tiles/SlidingGroundCorner.h"

#include "platform/core/SceneObject.h"

namespace grel {
namespace {
struct Setting {
  SlidingGroundCorner::Direction direction;
  float yaw;
  float scaleX, scaleZ;
  int horizontal, vertical;
};
using D = SlidingGroundCorner::Direction;
// TOP_RIGHT, for example, needs no turn: mirroring x moves the exit from -x to +x, and the push is
// horizontal 1.
constexpr Setting kSettings[] = {
    {D::TOP_LEFT, 0, 1, 1, -1, 0},      {D::TOP_RIGHT, 0, -1, 1, 1, 0},
    {D::BOTTOM_LEFT, 0, 1, -1, -1, 0},  {D::BOTTOM_RIGHT, 0, -1, -1, 1, 0},
    {D::LEFT_TOP, -90, -1, 1, 0, 1},    {D::LEFT_BOTTOM, 90, -1, -1, 0, -1},
    {D::RIGHT_TOP, 90, 1, 1, 0, 1},     {D::RIGHT_BOTTOM, -90, 1, -1, 0, -1},
};
}  // namespace

void SlidingGroundCorner::InspectorUpdate() {
  for (const Setting& s : kSettings) {
    if (s.direction != currentDirection) continue;
    Transform& self = GetTransform();
    // Rotation and scale are overwritten rather than added to, so repeated calls give the same
    // result.
    self.SetLocalEuler({0, s.yaw, 0});
    self.SetLocalScale({s.scaleX, 1, s.scaleZ});
    horizontal = s.horizontal;
    vertical = s.vertical;
    return;
  }
}

}  // namespace grel
