/*
 * Lays a floor of copied scenery once, then places two groups by searching the screen for empty
 * rectangles. Fit gathers the rects of the active covers, Gaps lists the candidate rectangles,
 * StandIn projects a group into one of them, BestStand keeps the one drawn tallest, and Put moves
 * the group there. The order in Fit matters: the pixels the torch takes join the covers before the
 * hero looks for its gap. The fit is repeated when the screen's generation changes.
 */
#include "shell/HomeCorner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"

namespace grel {
namespace {

// Share of a gap's height kept below a group's feet, so that what stands before it shows too.
constexpr float kFootRoom = 0.15f;
// A scene asking for more is cut down to these (with a warning): the gap search grows with the
// fourth power of the covers.
constexpr int kMostCells = 64;
// 24 covers give up to 50 edges each way, so 1225 spans across times 1225 up: about 1.5 million
// rectangles, each checked against the covers.
constexpr std::size_t kMostCovers = 24;

// The comparisons are strict, so rectangles that merely share an edge do not overlap. Gaps are cut
// along the covers' own edges, and a looser test would refuse the ones right beside a cover.
bool Overlaps(const PixelRect& a, const PixelRect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

}  // namespace

void HomeCorner::Lay(const SceneObject& source, const Vec3& at, float yaw) {
  SceneObject* copy = GetWorld()->Copy(source, &GetTransform());
  copy->GetTransform().SetPositionAndRotation(at, math::AngleAxis(yaw, {0, 1, 0}));
  // The scenery casts no shadow: only the few things standing in the gaps do.
  for (MeshDrawer* drawer : copy->FindAllInChildren<MeshDrawer>(true)) drawer->castShadows = false;
}

void HomeCorner::OnCreate() {
  if (columns > kMostCells || rows > kMostCells) {
    Log::Warning("HomeCorner: a floor of at most " + std::to_string(kMostCells) + " by " + std::to_string(kMostCells) +
                 " cells is laid");
    columns = std::min(columns, kMostCells);
    rows = std::min(rows, kMostCells);
  }
  if (cover.size() > kMostCovers) {
    Log::Warning("HomeCorner: only the first " + std::to_string(kMostCovers) + " covers are kept clear");
    cover.resize(kMostCovers);
  }
  // Without a floor, walls and pillars are left out too; the groups are still placed.
  if (columns <= 0 || rows <= 0) return;
  const Vec3 centre = GetTransform().Position();
  const float halfX = 0.5f * float(columns) * cellSize, halfZ = 0.5f * float(rows) * cellSize;
  // Centre of a cell in world space. With 4 columns of size 2, halfX is 4, so the columns lie at
  // -3, -1, 1 and 3 from the centre.
  auto cell = [&](int c, int r) {
    return centre + Vec3((float(c) + 0.5f) * cellSize - halfX, 0, (float(r) + 0.5f) * cellSize - halfZ);
  };
  if (floorTile)
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r) Lay(*floorTile, cell(c, r), 0);
  // A ledge stands outwards along its own -x from the edge it is laid on.
  if (wall) {
    // A yaw of 90 turns the piece's -x to face +z, the far edge; 0 and 180 below do the same for
    // the left and right edges. The near edge stays open.
    for (int c = 0; c < columns; ++c) Lay(*wall, cell(c, rows - 1) + Vec3(0, 0, 0.5f * cellSize), 90);
    for (int r = 0; r < rows; ++r) {
      Lay(*wall, cell(0, r) - Vec3(0.5f * cellSize, 0, 0), 0);
      Lay(*wall, cell(columns - 1, r) + Vec3(0.5f * cellSize, 0, 0), 180);
    }
  }
  if (pillar)
    for (float side : {-1.0f, 1.0f}) Lay(*pillar, centre + Vec3(side * (halfX + 0.4f), 0, halfZ + 0.4f), 0);
}

void HomeCorner::OnLateFrame() {
  // Fit leaves `fitted_` false while there is no primary camera, so it is tried again each late
  // frame until there is one.
  if (!fitted_ || fittedFor_ != Screen::Generation()) Fit();
}

std::vector<PixelRect> HomeCorner::Gaps(Vec2 screen, const std::vector<PixelRect>& covers) {
  std::vector<float> xs{0, screen.x}, ys{0, screen.y};
  // Only edges strictly inside the screen cut it. On a screen 100 wide, a cover from 30 to 60
  // gives 0, 30, 60, 100; one from -10 to 40 adds just 40.
  for (const PixelRect& c : covers) {
    for (float x : {c.min.x, c.Max().x})
      if (x > 0 && x < screen.x) xs.push_back(x);
    for (float y : {c.min.y, c.Max().y})
      if (y > 0 && y < screen.y) ys.push_back(y);
  }
  // Sorting makes every later edge the larger one, and dropping repeats keeps out rectangles with
  // no width or height.
  for (auto* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  std::vector<PixelRect> gaps;
  for (std::size_t x0 = 0; x0 < xs.size(); ++x0)
    for (std::size_t x1 = x0 + 1; x1 < xs.size(); ++x1)
      for (std::size_t y0 = 0; y0 < ys.size(); ++y0)
        for (std::size_t y1 = y0 + 1; y1 < ys.size(); ++y1) {
          // Smaller rectangles inside a larger empty one are candidates too: each has its own
          // bottom middle, which may meet the floor where the larger one's misses it.
          const PixelRect gap{{xs[x0], ys[y0]}, {xs[x1] - xs[x0], ys[y1] - ys[y0]}};
          if (std::none_of(covers.begin(), covers.end(), [&](const PixelRect& c) { return Overlaps(gap, c); }))
            gaps.push_back(gap);
        }
  return gaps;
}

HomeCorner::Stand HomeCorner::StandIn(const Camera& camera, const PixelRect& gap, Vec2 size) const {
  Stand stand;
  if (size.x <= 0 || size.y <= 0) return stand;
  const float footRoom = kFootRoom * gap.Height();
  const ViewRay ray = camera.RayThroughScreen({gap.Center().x, gap.min.y + footRoom, 0});
  const float floorY = GetTransform().Position().y;
  if (ray.direction.y > -1e-3f) return stand;  // the floor is not below that pixel
  // Distance along the ray to the floor's height: from 10 above it with a direction y of -0.5,
  // that is 20. The check before keeps the divisor away from zero.
  const Vec3 at = ray.GetPoint((floorY - ray.origin.y) / ray.direction.y);
  const Vec3 centre = GetTransform().Position();
  const float halfX = 0.5f * float(columns) * cellSize - edge, halfZ = 0.5f * float(rows) * cellSize - edge;
  const bool floored = columns > 0 && rows > 0;
  if (floored && (std::abs(at.x - centre.x) > halfX || std::abs(at.z - centre.z) > halfZ)) return stand;

  // The camera's right is flattened so that the group's width is measured along the floor; a
  // camera rolled on its side leaves nothing to normalize.
  Vec3 across = camera.GetTransform().Right();
  across.y = 0;
  if (glm::length(across) < 1e-3f) return stand;
  across = glm::normalize(across);
  const Vec3 feet = camera.WorldToScreen(at);
  // Pixels per world unit at the feet, upwards and across; they turn the group's size into pixels
  // for the first guess at a scale.
  const float perUp = camera.WorldToScreen(at + Vec3(0, 1, 0)).y - feet.y;
  const float perAcross = std::abs(camera.WorldToScreen(at + across).x - feet.x);
  if (feet.z <= 0 || perUp <= 0 || perAcross <= 0) return stand;
  // For a gap 400 by 200 with 30 of foot room, a size of 4 by 3 and 50 pixels per unit, height
  // allows 0.85 * 170 / 150 = 0.96 and width 1.7, so 0.96 is taken.
  float scale = std::min({maxScale, fill * (gap.Height() - footRoom) / (size.y * perUp),
                          fill * gap.Width() / (size.x * perAcross)});
  // Off the middle of the view upright things lean outwards: the box of the group's four corners
  // as drawn must still lie in the gap, else it is drawn smaller.
  const PixelRect room{{gap.min.x, gap.min.y}, {gap.Width(), gap.Height()}};
  // Shrinks by a tenth until the drawn box fits. From 0.5 it tries 0.5, 0.45 and 0.405, then gives
  // up, as 0.36 is below the default `minScale` of 0.4.
  for (; scale >= minScale; scale *= 0.9f) {
    Vec2 lo{feet.x, feet.y}, hi{feet.x, feet.y};
    for (float side : {-0.5f, 0.5f})
      for (float up : {0.0f, 1.0f}) {
        const Vec3 p = camera.WorldToScreen(at + across * (side * scale * size.x) + Vec3(0, up * scale * size.y, 0));
        lo = glm::min(lo, Vec2(p.x, p.y));
        hi = glm::max(hi, Vec2(p.x, p.y));
      }
    // The foot room counts as used, so a group placed later also keeps off the strip in front of
    // the feet.
    stand.used = PixelRect{{lo.x, lo.y - footRoom}, {hi.x - lo.x, hi.y - lo.y + footRoom}};
    if (stand.used.min.x >= room.min.x && stand.used.Max().x <= room.Max().x && stand.used.Max().y <= room.Max().y)
      break;
  }
  // `used` may already hold the last box tried here, so callers must look at `fits` first.
  if (scale < minScale) return stand;
  stand.fits = true;
  stand.at = at;
  stand.scale = scale;
  return stand;
}

HomeCorner::Stand HomeCorner::BestStand(const Camera& camera, Vec2 size, const std::vector<PixelRect>& covers,
                                        bool farHalf) const {
  Stand best, bestFar;
  const float middle = GetTransform().Position().z;
  for (const PixelRect& gap : Gaps({float(Screen::Width()), float(Screen::Height())}, covers)) {
    const Stand stand = StandIn(camera, gap, size);
    if (!stand.fits) continue;
    // Of equal heights the gap found first is kept.
    if (stand.used.Height() > best.used.Height()) best = stand;
    if (stand.at.z > middle && stand.used.Height() > bestFar.used.Height()) bestFar = stand;
  }
  return farHalf && bestFar.fits ? bestFar : best;
}

void HomeCorner::Put(const Camera& camera, SceneObject* group, const Stand& stand) {
  if (!group || !stand.fits) return;
  Vec3 toCamera = camera.GetTransform().Position() - stand.at;
  toCamera.y = 0;
  Transform& t = group->GetTransform();
  t.SetPosition(stand.at);
  // Turns about the vertical only. With the camera straight above there is no direction to face,
  // and the old rotation stays.
  if (glm::length(toCamera) > 1e-3f) t.SetRotation(math::LookRotation(glm::normalize(toCamera)));
  t.SetLocalScale(Vec3(stand.scale));
}

void HomeCorner::Fit() {
  const Camera* camera = Camera::PrimaryOf(*GetWorld());
  if (!camera) return;
  fitted_ = true;
  fittedFor_ = Screen::Generation();
  std::vector<PixelRect> covers;
  for (const Ref<UiRect>& r : cover)
    if (r && r->GetSceneObject().ActiveInTree()) covers.push_back(r->ScreenRect());
  // The torch first, by the far wall, so that the character has the roomiest gap left near by.
  if (torch && !heroFrame) {
    const Stand torchStand = BestStand(*camera, torchSize, covers, true);
    Put(*camera, torch.Get(), torchStand);
    if (torchStand.fits) covers.push_back(torchStand.used);
  }
  // With a `heroFrame` the covers play no part, and the torch is not placed by this call at all.
  Put(*camera, hero.Get(),
      heroFrame ? StandIn(*camera, heroFrame->ScreenRect(), heroSize) : BestStand(*camera, heroSize, covers, false));
}

}  // namespace grel
