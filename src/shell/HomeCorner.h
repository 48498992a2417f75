#pragma once
// The corner of the dungeon behind the home screen's cards: a floor of the boards' own slabs laid
// round this object, walled on three sides, and two groups (the character with its coins, the
// torch on its pillar) each stood in a gap the interface leaves, on any shape of screen.
//
// A gap is an empty rectangle of the screen that no element of `cover` overlaps. Each group is
// stood with its feet near the bottom middle of a gap, on the floor, facing the camera, scaled
// (between minScale and maxScale) so that its `size` takes at most `fill` of the gap, and picks
// the gap where it is drawn largest. The torch, a pillar by the wall, picks first, in the floor's
// far half when it fits there; the character then keeps clear of it. Fitted again whenever the
// screen changes; a group that fits no gap stays where the scene put it. With no floor, a group
// may stand anywhere.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/PixelRect.h"

namespace grel {

class Camera;
class SceneObject;
class UiRect;

class HomeCorner : public Behaviour {
 public:
  // The floor: columns x rows copies of floorTile, cellSize world units apart, centred here.
  Ref<SceneObject> floorTile;
  int columns = 0;
  int rows = 0;
  float cellSize = 2;
  // The boards' ledge along the floor's far edge and its two sides, a piece per cell, and a
  // pillar at each far corner.
  Ref<SceneObject> wall;
  Ref<SceneObject> pillar;

  Ref<SceneObject> hero;
  Vec2 heroSize{4, 3};   // world units across the view and high, at scale 1
  Ref<UiRect> heroFrame;  // set: the hero stands in this element's rect instead of a gap
  Ref<SceneObject> torch;
  Vec2 torchSize{2, 4};
  std::vector<Ref<UiRect>> cover;  // what must stay in view over the corner
  float fill = 0.85f;
  float minScale = 0.4f;
  float maxScale = 1.2f;
  float edge = 1;  // world units kept between a group's feet and the floor's rim

  void OnCreate() override;
  void OnStart() override { Fit(); }
  void OnLateFrame() override;

  // Stands both groups for the screen as it is now.
  void Fit();

  // Where a group of `size` would stand in `gap` (screen pixels, origin bottom-left), and at what
  // scale; fits is false when the floor is not there or the group would be too small.
  struct Stand {
    bool fits = false;
    Vec3 at{0, 0, 0};
    float scale = 0;
    PixelRect used;  // the pixels it then covers
  };
  Stand StandIn(const Camera& camera, const PixelRect& gap, Vec2 size) const;
  // Every empty rectangle of a `screen` whose edges lie on the screen's or the covers' edges.
  static std::vector<PixelRect> Gaps(Vec2 screen, const std::vector<PixelRect>& covers);

 private:
  void Lay(const SceneObject& source, const Vec3& at, float yaw);
  // The gap where the group is drawn largest; with `farHalf`, in the floor's far half if one fits.
  Stand BestStand(const Camera& camera, Vec2 size, const std::vector<PixelRect>& covers, bool farHalf) const;
  static void Put(const Camera& camera, SceneObject* group, const Stand& stand);

  unsigned fittedFor_ = 0;
  bool fitted_ = false;
};

}  // namespace grel
