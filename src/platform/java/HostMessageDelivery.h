#pragma once
// Delivers the host's messages (HostMessages) as each frame begins, before input and physics:
// after everything of the previous frame, scene loads included, and before anything of the next.
#include "platform/core/World.h"
#include "platform/java/HostMessages.h"

namespace grel {

class HostMessageDelivery : public WorldSystem {
 public:
  void ReadInput(World& world) override { HostMessages::DeliverAll(world); }
};

}  // namespace grel
