#pragma once
// The sandbox's enemy arena, a strip of patterns: its enemies stand still (a slime still fires)
// until the player first sets foot on one of its cells; then they all wake at once and
// the game says so.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class GrelPlayerController;
class SandboxGame;

class SandboxArena : public Behaviour {
 public:
  Ref<SandboxGame> game;
  std::string wakeMessage;

  void OnFrame() override;
  bool IsAwake() const { return awake_; }

 private:
  bool PlayerInside();
  Ref<GrelPlayerController> player_;
  bool awake_ = false;
};

}  // namespace grel
