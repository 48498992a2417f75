#pragma once
// The arrow on a plain sliding tile, whose push is set by hand: it turns to point the way the
// tile pushes, and hides when the tile does not push. (Straight and corner pieces turn their
// whole model instead.)
#include "platform/core/Behaviour.h"

namespace grel {

class DriveArrow : public Behaviour {
 public:
  void OnFrame() override;

 private:
  int shownH_ = 2, shownV_ = 2;  // what the arrow shows now; 2 before the first frame
};

}  // namespace grel
