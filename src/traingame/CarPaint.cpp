/*
 * Makes the listed panels share one material; without paint they keep theirs.
 */
#include "traingame/CarPaint.h"

#include "platform/render/MeshDrawer.h"

namespace grel {

void CarPaint::OnCreate() {
  if (!paint) return;
  for (const auto& panel : panels)
    if (panel) panel->material = paint;
}

}  // namespace grel
