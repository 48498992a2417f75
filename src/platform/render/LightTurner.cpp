/*
 * Turns by speed times frame time, so the pace does not depend on the frame rate.
 */
#include "platform/render/LightTurner.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace grel {

void LightTurner::OnFrame() { GetTransform().Rotate({0, degreesPerSecond * Time::FrameTime(), 0}, true); }

}  // namespace grel
