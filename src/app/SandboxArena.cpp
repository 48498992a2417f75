/*
 * Checks on each frame whether the player stands on a cell below this object, and on the first hit
 * activates the enemies under it and announces the message. awake_ is not reset here, so this
 * happens once.
 */
#include "app/SandboxArena.h"

#include "app/SandboxGame.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/GroundCollider.h"

namespace grel {

bool SandboxArena::PlayerInside() {
  // The player is looked up by tag until found, since it may be created after the arena.
  if (!player_) {
    SceneObject* found = GetWorld()->FindWithTag("Player");
    player_ = Ref<GrelPlayerController>(found ? found->GetComponent<GrelPlayerController>() : nullptr);
    if (!player_) return false;
  }
  GroundCollider* cell = player_->StandCell();
  return cell && cell->levelTile && cell->levelTile->IsChildOf(GetTransform());
}

void SandboxArena::OnFrame() {
  if (awake_ || !PlayerInside()) return;
  awake_ = true;
  for (GrelAIController* enemy : GetSceneObject().FindAllInChildren<GrelAIController>()) enemy->activate = true;
  if (game && !wakeMessage.empty()) game->Announce(wakeMessage);
}

}  // namespace grel
