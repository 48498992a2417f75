#include "platform/ui/UiTree.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace grel {
namespace {

void WalkChildren(GameObject& parent, const UiPlacement& placement, const UiTree::Visitor& visit) {
  for (Transform* child : parent.GetTransform().Children()) {
    GameObject& go = child->GetGameObject();
    if (!go.ActiveInHierarchy() || go.GetComponent<Canvas>()) continue;
    const UiPlacement mine = UiRect::PlaceChild(go, placement);
    visit(go, mine);
    WalkChildren(go, mine, visit);
  }
}

}  // namespace

void UiTree::Walk(const World& world, Vec2 screen, const Visitor& visit) {
  for (Canvas* canvas : Canvas::InDrawOrder(world)) {
    GameObject& root = canvas->GetGameObject();
    const UiPlacement placement = canvas->PlacementFor(screen);
    visit(root, placement);
    WalkChildren(root, placement, visit);
  }
}

}  // namespace grel
