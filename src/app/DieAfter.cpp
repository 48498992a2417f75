#include "app/DieAfter.h"

#include <algorithm>

#include "modes/Game1.h"
#include "modes/Game2.h"
#include "modes/Game3.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UiButton.h"
#include "traingame/GameManager.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/Tags.h"

namespace grel {

void DieAfter::Step(World& world, double frameSeconds) {
  if (world.ActiveSceneName() != scene_) {
    scene_ = world.ActiveSceneName();
    clock_ = 0;
    struck_ = false;
  }
  if (struck_) return;
  // Pressed once the scene has settled, as a player would: its menus are up by then.
  if (clock_ >= std::min(seconds_, kSettleSeconds)) StartRun(world);
  if (clock_ >= seconds_) struck_ = Strike(world);
  clock_ += frameSeconds;
}

namespace {
// Presses the scene's start button as a player would, so that its panel goes away too.
bool Press(World& world, const char* name) {
  SceneObject* found = world.FindByName(name);
  auto* button = found ? found->GetComponent<UiButton>() : nullptr;
  if (!button) return false;
  button->Click();
  return true;
}
}  // namespace

void DieAfter::StartRun(World& world) {
  if (auto* game = world.FindComponent<Game1>(); game && !game->GameStarted() && game->ActiveCharacter())
    if (!Press(world, "StartButton")) game->StartGame();
  if (auto* game = Game2::instance.Get(); game && !game->GameStarted())
    if (!Press(world, "StartButton")) game->StartGame();
  if (auto* game = world.FindComponent<Game3>(); game && game->PatternsLoaded()) {
    auto* player = world.FindComponent<GrelPlayerController>();
    if (player && !player->activate && !Press(world, "TapToStart")) game->StartGame();
  }
}

bool DieAfter::Strike(World& world) {
  if (auto* race = GameManager::instance.Get()) {
    if (race->GameEnd) return true;
    race->GameOver();
    return true;
  }
  auto* player = world.FindComponent<GrelPlayerController>();
  if (!player) return false;  // not placed yet: try again next frame
  player->lives = 1;
  // A blade where the character stands: the hit comes through the physics step as any other.
  SceneObject* blade = world.CreateObject("ForcedBlade");
  blade->SetTag(tags::kDungeonWeapon);
  blade->SetLayer(player->GetSceneObject().Layer());
  blade->GetTransform().SetPosition(player->GetTransform().Position());
  auto* box = blade->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {0.6f, 2.0f, 0.6f};
  return true;
}

}  // namespace grel
