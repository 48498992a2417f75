/*
 * Each frame this reads the push of the tile above the arrow and redraws only when that push
 * differs from the one last shown.
 */
#include "tiles/DriveArrow.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshDrawer.h"
#include "tileworld/IDriveableTile.h"

namespace grel {

void DriveArrow::OnFrame() {
  Transform* parent = GetTransform().Parent();
  IDriveableTile* tile = parent ? parent->GetSceneObject().FindInParents<IDriveableTile>() : nullptr;
  const int h = tile ? tile->GetHorizontal() : 0;
  const int v = tile ? tile->GetVertical() : 0;
  // The fields start at 2, so a first reading of 0, 0 still gets through and hides the arrow.
  if (h == shownH_ && v == shownV_) return;
  shownH_ = h;
  shownV_ = v;
  if (h != 0 || v != 0) {
    // The push is along the pattern's axes (the tile's parent); the arrow's mesh points along +z.
    auto* tileObject = dynamic_cast<Component*>(tile);
    Transform* frame = tileObject ? tileObject->GetTransform().Parent() : nullptr;
    const Vec3 push(float(h), 0, float(v));
    // Going through world space cancels the tile's own turn. atan2(x, z) then gives 0 degrees for
    // +z and 90 for +x.
    const Vec3 local = parent->DirectionToLocal(frame ? frame->DirectionToWorld(push) : push);
    GetTransform().SetLocalEuler({0, std::atan2(local.x, local.z) * math::kRad2Deg, 0});
  }
  for (MeshDrawer* drawer : GetSceneObject().FindAllInChildren<MeshDrawer>(true)) drawer->SetEnabled(h != 0 || v != 0);
}

}  // namespace grel
