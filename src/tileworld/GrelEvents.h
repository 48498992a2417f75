#pragma once
// Event lists of the tile world whose listeners take one value; bound in scene files.
#include "platform/core/Events.h"
#include "platform/core/Math.h"

namespace grel {

using MyIntEvent = EventList<int>;
using MyVector3Event = EventList<Vec3>;

}  // namespace grel
