/*
 * Reports the payout and the pickup to GrelManager when the player touches the coin, then has the
 * tile release its model.
 */
#include "tiles/Coin.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "tileworld/GrelManager.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/Tags.h"

namespace grel {

void Coin::OnTriggerEntered(Collider& other) {
  if (!other.GetSceneObject().HasTag(tags::kPlayer)) return;
  Transform& self = GetTransform();
  if (GrelManager::instance) {
    GrelManager::instance->NotePayout(self.Position(), self.Position() + Vec3(0, kCoinRadius, 0));
    GrelManager::instance->PickupCoin(self.Position());
  }
  // Climbs from coin part to model to tile; a missing level gives null and skips the release.
  Transform* model = self.Parent();
  Transform* tileTransform = model ? model->Parent() : nullptr;
  auto* tile = tileTransform ? tileTransform->GetSceneObject().GetComponent<LevelTiles>() : nullptr;
  // Done last, since the coin itself sits inside that model.
  if (tile) tile->ReleaseModel();
}

}  // namespace grel
