#pragma once
// The game-over page's account of the race: what lost it, and the level to try again.
#include "platform/core/Behaviour.h"

namespace grel {

class UiText;

class LossReason : public Behaviour {
 public:
  Ref<UiText> reasonText;
  Ref<UiText> levelText;  // "Level 4"

  void OnStart() override;
};

}  // namespace grel
