/*
 * Matches a floating score with the payout that caused it, then moves it over the payer. OnCreate
 * notes the frame number so that OnStart can pick out payouts from that same frame.
 */
#include "tiles/PayoutAnchor.h"

#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "tileworld/GrelManager.h"

namespace grel {

void PayoutAnchor::OnCreate() { madeInFrame_ = GetWorld()->FrameCount(); }

void PayoutAnchor::OnStart() {
  const GrelManager* hub = GrelManager::instance.Get();
  const Camera* camera = Camera::PrimaryOf(*GetWorld());
  auto* rect = GetSceneObject().GetComponent<UiRect>();
  const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (!hub || !camera || !canvas) return;
  const PixelRect placed = rect->ScreenRect();
  // The pivot's screen point: a pivot of 0.5 gives the middle.
  const Vec2 here = placed.min + rect->pivot * placed.size;
  const GrelManager::Payout* best = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const GrelManager::Payout& p : hub->RecentPayouts()) {
    if (p.frame != madeInFrame_) continue;
    const Vec3 s = camera->WorldToScreen(p.reported);
    // Compares with the reported point; the payer's top serves only for the final placement.
    const float d = glm::length(Vec2(s.x, s.y) - here);
    if (d < nearest) {
      nearest = d;
      best = &p;
    }
  }
  if (!best) return;
  const Vec3 top = camera->WorldToScreen(best->top);
  // The canvas scale turns reference units into screen units.
  rect->SetScreenPosition(Vec2(top.x, top.y + lift * canvas->Scale()));
}

}  // namespace grel
