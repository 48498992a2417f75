/*
 * Keeps an arrow at the screen's edge aimed at an unseen goal. Search picks the goal on a timer,
 * or at once when the last one is lost. Each late frame then projects that goal through the
 * primary camera and either hides the arrow or places, turns and pulses it.
 */
#include "tiles/GoalPointer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "tileworld/Tags.h"

namespace grel {

void GoalPointer::OnStart() {
  // Hidden until the first late frame has worked out a place for it.
  Show(false);
  Search();
}

bool GoalPointer::Showing() const { return arrow && arrow->GetSceneObject().ActiveFlag(); }

void GoalPointer::Show(bool shown) {
  if (arrow && arrow->GetSceneObject().ActiveFlag() != shown) arrow->GetSceneObject().SetActive(shown);
}

void GoalPointer::Search() {
  sinceSearch_ = 0;
  World& world = *GetWorld();
  Vec3 from(0, 0, 0);
  if (const SceneObject* player = world.FindWithTag(tags::kPlayer)) from = player->GetTransform().Position();
  else if (const Camera* camera = Camera::PrimaryOf(world)) from = camera->GetTransform().Position();
  SceneObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (SceneObject* goal : world.FindAllWithTag(tags::kGoal)) {
    const Vec3 d = goal->GetTransform().Position() - from;
    // Squared distance over the ground is enough for comparing; height is left out.
    const float distance = d.x * d.x + d.z * d.z;
    if (distance < best) {
      best = distance;
      nearest = goal;
    }
  }
  goal_ = Ref<SceneObject>(nearest);
  hadGoal_ = nearest != nullptr;
}

void GoalPointer::OnLateFrame() {
  sinceSearch_ += GetWorld()->UnscaledFrameTime();
  // With no goal on the board (the endless run has none) the search waits for its interval, as
  // it runs through every object of the world.
  const bool lost = hadGoal_ && (!goal_ || !goal_->ActiveInTree());
  if (sinceSearch_ >= searchInterval || lost) Search();
  const Camera* camera = Camera::PrimaryOf(*GetWorld());
  auto* rect = GetSceneObject().GetComponent<UiRect>();
  if (!goal_ || !camera || !rect) {
    Show(false);
    return;
  }
  const Vec2 screen{float(Screen::Width()), float(Screen::Height())};
  // The arrow keeps to the safe area, clear of a notch or rounded corner.
  const PixelRect safe = UiSafeArea(screen);
  const Vec2 middle = safe.Center();
  const Vec3 seen = camera->WorldToScreen(goal_->GetTransform().Position() + Vec3(0, lift, 0));
  const bool ahead = seen.z > 0;
  // Tested against the whole screen, not the safe area, so a goal seen beside a notch still hides
  // the arrow.
  if (ahead && seen.x >= 0 && seen.x <= screen.x && seen.y >= 0 && seen.y <= screen.y) {
    Show(false);
    return;
  }
  // Behind the camera, a point's image lies mirrored through the middle of the screen.
  Vec2 way = Vec2(seen.x, seen.y) - middle;
  if (!ahead) way = -way;
  // A goal in line with the middle gives no direction, so the arrow points straight down, a
  // heading of -90 degrees.
  if (glm::length(way) < 1e-3f) way = Vec2(0, -1);
  const Canvas* canvas = rect->GetCanvas();
  const float margin = edgeMargin * (canvas ? canvas->Scale() : 1.0f);
  // The floor of one pixel keeps the room positive when the margin is wider than half the safe
  // area.
  const Vec2 room = glm::max(safe.size * 0.5f - Vec2(margin), Vec2(1.0f));
  // The side met first sets the reach. With room (800, 400) and way (1600, 400) the ratios are 0.5
  // and 1, so the arrow lands at (800, 200) from the middle, on the right edge. The huge value
  // rules out an axis with almost no travel and avoids dividing by zero.
  const float reach = std::min(std::fabs(way.x) > 1e-6f ? room.x / std::fabs(way.x) : 1e30f,
                               std::fabs(way.y) > 1e-6f ? room.y / std::fabs(way.y) : 1e30f);
  point_ = middle + way * reach;
  heading_ = std::atan2(way.y, way.x) * math::kRad2Deg;
  rect->SetScreenPosition(point_);
  Show(true);
  for (UiImage* image : arrow->GetSceneObject().FindAllInChildren<UiImage>()) image->angle = heading_;
  const float beat =
      pulsePeriod > 0 ? 1.0f + pulse * std::sin(2.0f * math::kPi * float(GetWorld()->UnscaledNow()) / pulsePeriod) : 1.0f;
  arrow->SetLocalScale({beat, beat, 1});
}

}  // namespace grel
