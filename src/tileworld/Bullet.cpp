#include "tileworld/Bullet.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/PatternSettings.h"
#include "tileworld/Tags.h"

namespace grel {

// Also each time the pool hands it out again: a reused bullet starts its range afresh.
void Bullet::OnEnable() { currentMoveDistance = 0; }

void Bullet::OnFrame() {
  if (currentMoveDistance < maxDistanceInTiles * PatternSettings::tiledSize) {
    const float step = Time::FrameTime() * moveSpeed;
    currentMoveDistance += step;
    Transform& self = GetTransform();
    self.SetLocalPosition(self.LocalPosition() + self.Forward() * step);
  } else {
    Release();
  }
}

void Bullet::OnTriggerEntered(Collider& other) {
  // It passes through the shooter that fired it.
  if (!other.GetSceneObject().HasTag(tags::kShooter)) Release();
}

void Bullet::Release() {
  GetTransform().SetParent(nullptr, true);
  currentMoveDistance = 0;
  // Without a pool it parks itself, so that it does not fly on for ever.
  if (GrelObjectPool::instance) GrelObjectPool::instance->ReleaseObject(&GetTransform());
  else GetSceneObject().SetActive(false);
}

}  // namespace grel
