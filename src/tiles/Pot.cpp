#include "tiles/Pot.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleBurst.h"
#include "tileworld/GrelManager.h"
#include "tileworld/TimedDestroy.h"

namespace grel {

void Pot::DestroyMe() {
  Vec3 at = GetTransform().Position();
  if (destructionPE) {
    SceneObject* burst = GetWorld()->Copy(destructionPE->GetSceneObject());
    burst->GetTransform().SetPosition({at.x, 4, at.z});
    auto* timer = burst->GetComponent<TimedDestroy>();
    auto* particles = burst->FindInChildren<ParticleBurst>();
    if (timer && particles) timer->delay = particles->Lifetime();
  }
  // The top of the pot, for the floating text over it, before the model goes back to the pool.
  Vec3 top = at + Vec3(0, kPotHeight, 0);
  if (Transform* model = myPrefab.Get()) top = model->PointToWorld({0, kPotHeight, 0});
  ReleaseModel();
  if (GrelManager::instance) {
    GrelManager::instance->NotePayout(at + Vec3(0, 4, 0), top);
    GrelManager::instance->SmashPot(at + Vec3(0, 4, 0));
  }
}

}  // namespace grel
