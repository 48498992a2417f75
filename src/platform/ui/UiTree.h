#pragma once
// Walks the interface of a world in drawing order: canvases by sort order, and inside each the
// active objects depth-first, each parent before its children and siblings in order, so what
// comes later lies on top. Each object is visited with its placement on the screen. A canvas
// below another canvas is walked on its own, by its own sort order.
#include <functional>

#include "platform/core/Math.h"
#include "platform/ui/UiPlacement.h"

namespace grel {

class SceneObject;
class World;

class UiTree {
 public:
  using Visitor = std::function<void(SceneObject& object, const UiPlacement& placement)>;
  static void Walk(const World& world, Vec2 screenSize, const Visitor& visit);
};

}  // namespace grel
