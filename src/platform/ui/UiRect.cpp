#include "platform/ui/UiRect.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace grel {

UiPlacement UiRect::PlaceIn(const UiPlacement& placedIn) const {
  UiPlacement parent = placedIn;
  if (bleed) parent.rect = parent.screen;
  const Transform& t = GetTransform();
  const Vec3& local = t.LocalPosition();
  const Vec3& scale = t.LocalScale();
  UiPlacement out;
  out.screen = parent.screen;
  for (int i = 0; i < 2; ++i) {
    const float from = parent.rect.min[i] + anchorMin[i] * parent.rect.size[i];
    const float to = parent.rect.min[i] + anchorMax[i] * parent.rect.size[i];
    const float units = parent.unitScale[i];
    const float span = std::max(0.0f, scale[i] * ((to - from) + size[i] * units));
    const float pivotAt = from + pivot[i] * (to - from) + local[i] * units;
    out.rect.min[i] = pivotAt - pivot[i] * span;
    out.rect.size[i] = span;
    out.unitScale[i] = units * scale[i];
  }
  return out;
}

UiPlacement UiRect::PlaceChild(const SceneObject& child, const UiPlacement& parent) {
  const UiRect* rect = child.GetComponent<UiRect>();
  return rect ? rect->PlaceIn(parent) : parent;
}

bool UiRect::Locate(const SceneObject& object, Vec2 screen, UiPlacement& out) {
  std::vector<const SceneObject*> chain;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    const SceneObject& go = t->GetSceneObject();
    if (const Canvas* canvas = go.GetComponent<Canvas>()) {
      out = canvas->PlacementFor(screen);
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) out = PlaceChild(**it, out);
      return true;
    }
    chain.push_back(&go);
  }
  return false;
}

PixelRect UiRect::ScreenRectFor(Vec2 screen) const {
  UiPlacement p;
  return Locate(GetSceneObject(), screen, p) ? p.rect : PixelRect{};
}

PixelRect UiRect::ScreenRect() const { return ScreenRectFor(UiScreenSize()); }

void UiRect::SetScreenPosition(Vec2 pixel) {
  const Transform* parentTransform = GetTransform().Parent();
  UiPlacement parent;
  if (!parentTransform || !Locate(parentTransform->GetSceneObject(), UiScreenSize(), parent)) return;
  if (bleed) parent.rect = parent.screen;
  Vec3 local = GetTransform().LocalPosition();
  for (int i = 0; i < 2; ++i) {
    const float from = parent.rect.min[i] + anchorMin[i] * parent.rect.size[i];
    const float to = parent.rect.min[i] + anchorMax[i] * parent.rect.size[i];
    const float reference = from + pivot[i] * (to - from);
    local[i] = parent.unitScale[i] != 0 ? (pixel[i] - reference) / parent.unitScale[i] : 0.0f;
  }
  GetTransform().SetLocalPosition(local);
}

Canvas* UiRect::GetCanvas() const { return GetSceneObject().FindInParents<Canvas>(true); }

}  // namespace grel
