/*
 * Turns the screen's size and insets into a canvas rect and a scale in pixels per unit, and
 * converts pixels to canvas points with them. The scale comes from the whole screen, while size
 * and anchors are measured in the safe area. Neither is stored, so a changed screen size counts
 * from the next call. Each canvas is in a live list from construction to destruction, which the
 * draw order filters and sorts.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace grel {
namespace {
std::uint64_t gNextSerial = 1;
}  // namespace

Vec2 UiScreenSize() { return {float(Screen::Width()), float(Screen::Height())}; }

PixelRect UiSafeArea(Vec2 screen) {
  const ScreenInsets in = Screen::SafeInsets();
  PixelRect r;
  // Stopping one pixel short of the far edge leaves room for the minimum size below: on a screen
  // 100 wide with a left inset of 150, min.x is 99 and the width 1.
  r.min = {std::min(float(in.left), std::max(screen.x - 1.0f, 0.0f)), std::min(float(in.bottom), std::max(screen.y - 1.0f, 0.0f))};
  r.size = {std::max(screen.x - r.min.x - float(in.right), 1.0f), std::max(screen.y - r.min.y - float(in.top), 1.0f)};
  return r;
}

Canvas::Canvas() : serial_(gNextSerial++) { LiveList<Canvas>::Add(*this); }
Canvas::~Canvas() { LiveList<Canvas>::Remove(*this); }

float Canvas::ScaleFor(Vec2 screen) const {
  const float widthRatio = screen.x / std::max(referenceWidth, 1.0f);
  const float heightRatio = screen.y / std::max(referenceHeight, 1.0f);
  if (scaleMode == CanvasScaleMode::Fit) return std::min(widthRatio, heightRatio);
  if (scaleMode == CanvasScaleMode::ShortSide)
    return std::min(screen.x, screen.y) / std::max(std::min(referenceWidth, referenceHeight), 1.0f);
  // Blended in log space, so halfway between a ratio of 2 and one of 0.5 is 1, not 1.25.
  const float m = math::ClampToUnit(matchWidthOrHeight);
  return std::exp2(math::Mix(std::log2(widthRatio), std::log2(heightRatio), m));
}

float Canvas::Scale() const { return ScaleFor(UiScreenSize()); }

UiPlacement Canvas::PlacementFor(Vec2 screen) const {
  const float s = ScaleFor(screen);
  return {UiSafeArea(screen), Vec2(s), {Vec2(0.0f), screen}, s};
}

Vec2 Canvas::Size() const { return UiSafeArea(UiScreenSize()).size / Scale(); }

Vec2 Canvas::ScreenToCanvasPoint(Vec2 pixel, Vec2 anchor) const {
  const Vec2 screen = UiScreenSize();
  const PixelRect safe = UiSafeArea(screen);
  // With a safe area from (0, 100) sized 1000 x 1800, a centred anchor lies at pixel (500, 1000);
  // at scale 0.5, pixel (600, 1000) becomes (200, 0).
  return (pixel - (safe.min + anchor * safe.size)) / ScaleFor(screen);
}

Vec2 Canvas::CanvasPointFromWorld(const Vec3& worldPosition, Vec2 anchor) const {
  const Camera* camera = GetWorld() ? Camera::PrimaryOf(*GetWorld()) : Camera::Primary();
  if (!camera) return Vec2(0.0f);
  const Vec3 screen = camera->WorldToScreen(worldPosition);
  return ScreenToCanvasPoint(Vec2(screen.x, screen.y), anchor);
}

std::vector<Canvas*> Canvas::InDrawOrder(const World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : LiveList<Canvas>::All())
    if (c->GetWorld() == &world && c->IsEnabled() && c->GetSceneObject().ActiveInTree()) out.push_back(c);
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // std::sort may reorder equal elements, so the serial has to settle equal sort orders.
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->serial_ < b->serial_;
  });
  return out;
}

}  // namespace grel
