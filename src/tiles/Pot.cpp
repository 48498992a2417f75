#include "tiles/Pot.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "tileworld/GrelManager.h"
#include "tiles/TimedDestroy.h"

namespace grel {

void Pot::DestroyMe() {
  Vec3 at = GetTransform().Position();
  if (destructionPE) {
    GameObject* burst = GetWorld()->Copy(destructionPE->GetGameObject());
    burst->GetTransform().SetPosition({at.x, 4, at.z});
    auto* timer = burst->GetComponent<TimedDestroy>();
    auto* particles = burst->GetComponentInChildren<ParticleSystem>();
    if (timer && particles) timer->delay = particles->StartLifetime();
  }
  ReleaseModel();
  if (GrelManager::instance) GrelManager::instance->SmashPot(at + Vec3(0, 4, 0));
}

}  // namespace grel
