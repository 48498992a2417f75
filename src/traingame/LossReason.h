#pragma once
// The game-over page's account of the race: what lost it, and the level to try again.
#include "platform/core/Behaviour.h"

namespace grel {

class GameOverCard;
class UiText;

class LossReason : public Behaviour {
 public:
  Ref<UiText> reasonText;
  Ref<UiText> levelText;  // "Level 4"
  // The page's card: the level reached and the best stored level. A lost race never raises the
  // level, so it is never a new best.
  Ref<GameOverCard> card;

  void OnStart() override;
};

}  // namespace grel
