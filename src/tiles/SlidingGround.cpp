/*
 * Start-up ends in the virtual InspectorUpdate, where derived pieces set their push.
 */
#include "tiles/SlidingGround.h"

namespace grel {

void SlidingGround::OnStart() {
  Initialize();
  InspectorUpdate();
}

void SlidingGround::Initialize() { LevelTiles::Initialize(); }

}  // namespace grel
