/*
 * Visits interface objects from back to front, passing each parent's placement down the recursion
 * so every rect is computed once per walk.
 */
#include "platform/ui/UiTree.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace grel {
namespace {

void WalkChildren(SceneObject& parent, const UiPlacement& placement, const UiTree::Visitor& visit) {
  for (Transform* child : parent.GetTransform().Children()) {
    SceneObject& go = child->GetSceneObject();
    // Skipping here drops the whole subtree. A nested canvas is left to Walk's outer loop, or its
    // objects would be visited twice.
    if (!go.ActiveInTree() || go.GetComponent<Canvas>()) continue;
    const UiPlacement mine = UiRect::PlaceChild(go, placement);
    visit(go, mine);
    WalkChildren(go, mine, visit);
  }
}

}  // namespace

void UiTree::Walk(const World& world, Vec2 screen, const Visitor& visit) {
  for (Canvas* canvas : Canvas::InDrawOrder(world)) {
    SceneObject& root = canvas->GetSceneObject();
    // The canvas object gets the root placement directly; a UiRect on it is not applied.
    const UiPlacement placement = canvas->PlacementFor(screen);
    visit(root, placement);
    WalkChildren(root, placement, visit);
  }
}

}  // namespace grel
