#include "traingame/RaceHint.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/IAlphaTarget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "traingame/GameManager.h"
#include "traingame/HoldInput.h"

namespace grel {
namespace {

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

}  // namespace

void RaceHint::OnStart() {
  home_ = GetTransform().LocalPosition();
  KeepOffTheRoad();
}

PixelRect RaceHint::RoadAheadRect() const {
  const Camera* camera = Camera::PrimaryOf(*GetWorld());
  if (!camera || !car) return {};
  const Vec3 at = car->GetTransform().Position();
  const float width = float(Screen::Width()), height = float(Screen::Height());
  Vec2 lo(width, height), hi(0, 0);
  bool any = false;
  // The road is straight along +z; its far part shrinks towards the horizon, so a few points
  // along each edge bound it well even where its near corners leave the screen.
  for (int i = 0; i <= 8; ++i) {
    const float z = at.z + nose + ahead * float(i) / 8.0f;
    for (float x : {-roadHalfWidth, roadHalfWidth, at.x}) {
      const Vec3 s = camera->WorldToScreen({x, 0, z});
      if (s.z <= 0) continue;  // behind the eye
      lo = glm::min(lo, Vec2(s.x, s.y));
      hi = glm::max(hi, Vec2(s.x, s.y));
      any = true;
    }
  }
  if (!any) return {};
  lo = glm::clamp(lo, Vec2(0), Vec2(width, height));
  hi = glm::clamp(hi, Vec2(0), Vec2(width, height));
  return {lo, glm::max(hi - lo, Vec2(0))};
}

void RaceHint::KeepOffTheRoad() {
  auto* rect = GetSceneObject().GetComponent<UiRect>();
  const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (!rect || !canvas) return;
  const PixelRect road = RoadAheadRect();
  if (road.size.x <= 0 || road.size.y <= 0) return;
  // From its own place each time, in canvas units, so that a resized screen finds it again.
  GetTransform().SetLocalPosition(home_);
  const float gap = margin * canvas->Scale();
  const PixelRect placed = rect->ScreenRect();
  Vec2 own = placed.min + rect->pivot * placed.size;
  // Where the hint would be with its pivot at `pivotAt`.
  auto at = [&](Vec2 pivotAt) {
    return PixelRect{pivotAt - rect->pivot * placed.size, placed.size};
  };
  auto grown = [&](PixelRect r) {
    r.min -= Vec2(gap);
    r.size += Vec2(2 * gap);
    return r;
  };
  const float screenTop = float(Screen::Height());
  // Never off the screen, whatever shape it has turned to.
  const PixelRect mine = at(own);
  const Vec2 screen(float(Screen::Width()), screenTop);
  const Vec2 shift = glm::max(Vec2(0) - mine.min, Vec2(0)) + glm::min(screen - mine.Max(), Vec2(0));
  if (shift != Vec2(0)) {
    own += shift;
    rect->SetScreenPosition(own);
  }
  const Vec2 sky(own.x, road.Max().y + gap + rect->pivot.y * placed.size.y);
  const Vec2 below(own.x, road.min.y - gap - (1 - rect->pivot.y) * placed.size.y);
  if (!Overlap(grown(at(own)), road)) return;
  if (at(sky).Max().y <= screenTop) rect->SetScreenPosition(sky);
  else if (at(below).min.y >= 0) rect->SetScreenPosition(below);
}

void RaceHint::OnFrame() {
  const GameManager* manager = GameManager::instance.Get();
  if (!leaving_ && manager && manager->Ready && HoldInput::Held()) {
    held_ += Time::UnscaledFrameTime();
    leaving_ = held_ >= heldToLeave;
  }
  if (leaving_) {
    faded_ += Time::UnscaledFrameTime();
    const float alpha = fadeSeconds > 0 ? std::clamp(1 - faded_ / fadeSeconds, 0.0f, 1.0f) : 0.0f;
    for (IAlphaTarget* target : GetSceneObject().FindAllInChildren<IAlphaTarget>(true)) target->SetAlpha(alpha);
    if (alpha <= 0) {
      GetSceneObject().SetActive(false);
      return;
    }
  }
  KeepOffTheRoad();
}

}  // namespace grel
