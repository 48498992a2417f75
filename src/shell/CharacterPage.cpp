/*
 * Shows the characters for sale and dresses the one in play. Ownership, price and choice stay in
 * Characters; the cards and labels here only read them and pass taps on. A successful tap
 * refreshes every card in the world, while PurseLabel checks the purse each frame.
 */
#include "shell/CharacterPage.h"

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/TemplateStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "shell/Characters.h"

namespace grel {
namespace {

constexpr const char* kFigureTemplate = "Templates/Characters/Player";
constexpr float kRefusedSeconds = 1.5f;

// Depth first with the root included; the first match wins, and null means no such name.
SceneObject* FindChild(SceneObject& root, std::string_view name) {
  if (root.Name() == name) return &root;
  Transform& t = root.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i)
    if (SceneObject* found = FindChild(t.GetChild(i)->GetSceneObject(), name)) return found;
  return nullptr;
}

}  // namespace

void CharacterOutfit::OnCreate() { Characters::Dress(GetSceneObject(), Characters::Chosen()); }

void CharacterFigure::OnCreate() {
  SceneObject* player = TemplateStore::Load(kFigureTemplate);
  SceneObject* body = player ? FindChild(*player, "Body") : nullptr;
  if (!body) return;  // the template's own loader has said what is wrong with it
  // The copy is dressed rather than the loaded template, so figures with different indexes do not
  // affect each other.
  SceneObject* copy = GetWorld()->Copy(*body, &GetTransform());
  copy->GetTransform().SetLocalPosition({0, 0, 0});
  Characters::Dress(*copy, index);
}

void CharacterFigure::OnFrame() {
  Transform& t = GetTransform();
  t.SetRotation(t.Rotation() * math::AngleAxis(turnSpeed * Time::FrameTime(), {0, 1, 0}));
}

void CharacterCard::OnStart() { Refresh(); }

void CharacterCard::OnFrame() {
  if (refusedFor_ <= 0) return;
  // Unscaled time lets the message run out even when game time is slowed or stopped.
  refusedFor_ -= Time::UnscaledFrameTime();
  if (refusedFor_ <= 0) Refresh();
}

// Buying does not choose: a new character needs a second tap to be played.
void CharacterCard::Tap() {
  if (Characters::Owns(index)) {
    Characters::Choose(index);
  } else if (!Characters::Buy(index)) {
    if (priceLabel) priceLabel->SetText("Not enough gold");
    refusedFor_ = kRefusedSeconds;
    return;
  }
  // Every card's caption may change (the one chosen before, too).
  for (CharacterCard* card : GetWorld()->FindComponents<CharacterCard>()) card->Refresh();
}

void CharacterCard::Refresh() {
  const auto& all = Characters::All();
  if (index < 0 || index >= int(all.size())) return;
  const CharacterLook& look = all[std::size_t(index)];
  const bool owned = Characters::Owns(index), playing = Characters::Chosen() == index;
  // Any refresh ends the refusal message, including one caused by a tap on another card.
  refusedFor_ = 0;
  if (nameLabel) nameLabel->SetText(look.name);
  if (priceLabel) priceLabel->SetText(owned ? "Owned" : std::to_string(look.price) + " gold");
  // The chosen character is also owned, so playing has to be tested first.
  if (actionLabel) actionLabel->SetText(playing ? "PLAYING" : owned ? "CHOOSE" : "BUY");
  if (actionImage)
    actionImage->color = playing ? Color{0.43f, 0.35f, 0.48f, 1} : owned ? Color{0.16f, 0.62f, 0.56f, 1}
                                                                         : Color{0.91f, 0.58f, 0.2f, 1};
}

void PurseLabel::OnFrame() {
  if (auto* text = GetSceneObject().GetComponent<UiText>()) {
    const std::string shown = prefix + std::to_string(Characters::Purse());
    // The text is set only when it differs, which spares the label an update on frames where the
    // gold is unchanged.
    if (text->text != shown) text->SetText(shown);
  }
}

}  // namespace grel
