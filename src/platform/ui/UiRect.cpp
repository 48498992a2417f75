/*
 * Turns anchors, pivot, size and local position into a pixel rect on the screen, and back again.
 * Locate climbs from an object to its nearest canvas, then places each object on the way down,
 * handing every UiPlacement to the next step through PlaceChild and PlaceIn. SetScreenPosition
 * solves the same equation for the local position. Nothing is cached, so a result reflects the
 * transforms at the time of the call.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace grel {

UiRect::Shape UiRect::ShapeFor(const PixelRect& screen) const {
  // A square screen counts as landscape: only a height above the width selects the upright set.
  if (screen.size.y > screen.size.x)
    if (const auto* upright = GetSceneObject().GetComponent<UiUprightRect>())
      return {upright->anchorMin, upright->anchorMax, upright->pivot, upright->size, upright->offset};
  return {anchorMin, anchorMax, pivot, size, Vec2(0.0f)};
}

UiPlacement UiRect::PlaceIn(const UiPlacement& placedIn) const {
  UiPlacement parent = placedIn;
  if (bleed) parent.rect = parent.screen;
  const Shape shape = ShapeFor(parent.screen);
  const Transform& t = GetTransform();
  const Vec3& local = t.LocalPosition();
  const Vec3& scale = t.LocalScale();
  UiPlacement out;
  out.screen = parent.screen;
  out.canvasScale = parent.canvasScale;
  Vec2 from, to, span;
  for (int i = 0; i < 2; ++i) {
    from[i] = parent.rect.min[i] + shape.anchorMin[i] * parent.rect.size[i];
    to[i] = parent.rect.min[i] + shape.anchorMax[i] * parent.rect.size[i];
    // With equal anchors, size 100, scale 1 and 2 pixels per unit the span is 200 pixels. A
    // negative size larger than the anchor gap gives 0, not an inverted rect.
    span[i] = std::max(0.0f, scale[i] * ((to[i] - from[i]) + shape.size[i] * parent.unitScale[i]));
  }
  float shrink = 1.0f;
  if (shrinkToFit)
    for (int i = 0; i < 2; ++i) {
      // A 1000 pixel parent with margin 50 at 2 pixels per unit leaves 800, so a span of 1000
      // gives 0.8. The smaller factor of the two axes serves both, which keeps the proportions.
      const float room = std::max(0.0f, parent.rect.size[i] - 2.0f * fitMargin[i] * parent.unitScale[i]);
      if (span[i] > room && span[i] > 0) shrink = std::min(shrink, room / span[i]);
    }
  for (int i = 0; i < 2; ++i) {
    const float units = parent.unitScale[i];
    const float pivotAt = from[i] + shape.pivot[i] * (to[i] - from[i]) + (local[i] + shape.offset[i]) * units;
    // Shrinking happens about the pivot, so pivotAt itself does not depend on it. Children inherit
    // the shrink through unitScale.
    out.rect.min[i] = pivotAt - shape.pivot[i] * span[i] * shrink;
    out.rect.size[i] = span[i] * shrink;
    out.unitScale[i] = units * scale[i] * shrink;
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
      // The chain was gathered from the object upwards, so it is walked backwards to place parents
      // first. The canvas's own object is not in it.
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
  const Shape shape = ShapeFor(parent.screen);
  Vec3 local = GetTransform().LocalPosition();
  for (int i = 0; i < 2; ++i) {
    const float from = parent.rect.min[i] + shape.anchorMin[i] * parent.rect.size[i];
    const float to = parent.rect.min[i] + shape.anchorMax[i] * parent.rect.size[i];
    const float reference = from + shape.pivot[i] * (to - from);
    // Inverts pivotAt from PlaceIn; shrink can be ignored because it leaves the pivot in place. A
    // zero scale has no inverse, so the axis falls back to 0.
    local[i] = parent.unitScale[i] != 0 ? (pixel[i] - reference) / parent.unitScale[i] - shape.offset[i] : 0.0f;
  }
  GetTransform().SetLocalPosition(local);
}

Canvas* UiRect::GetCanvas() const { return GetSceneObject().FindInParents<Canvas>(true); }

}  // namespace grel
