#pragma once
// The pieces of the characters page and of the chosen character in play (Characters.h).
//
// CharacterOutfit, on the player's template: dresses the figure as the chosen character when it
// is made. CharacterFigure: a turning copy of the knight's figure dressed as character `index`,
// for the page. CharacterCard: one character's card, its name, its price or "Owned"/"Playing", and
// its button, which buys (refused, with "Not enough gold", when the purse is short) or chooses.
// PurseLabel: the gold in the purse, on its own object's text.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace grel {

class UiText;
class UiImage;

class CharacterOutfit : public Behaviour {
 public:
  void OnCreate() override;
};

class CharacterFigure : public Behaviour {
 public:
  int index = 0;
  float turnSpeed = 40;  // degrees a second

  void OnCreate() override;
  void OnFrame() override;
};

class CharacterCard : public Behaviour {
 public:
  int index = 0;
  Ref<UiText> nameLabel;
  Ref<UiText> priceLabel;
  Ref<UiText> actionLabel;
  Ref<UiImage> actionImage;

  void Tap();
  void Refresh();
  void OnStart() override;
  void OnFrame() override;

 private:
  float refusedFor_ = 0;  // seconds "Not enough gold" still shows
};

class PurseLabel : public Behaviour {
 public:
  std::string prefix = "Gold ";
  void OnFrame() override;
};

}  // namespace grel
