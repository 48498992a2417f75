#include "tileworld/Slime.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "tileworld/Bullet.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/PatternSettings.h"

namespace grel {

void Slime::OnStart() {
  characterController = Ref<GrelAIController>(GetComponent<GrelAIController>());
  attackRange = PatternSettings::tiledSize * float(attackTileRange);
  timeToFire = attackTime;
  using Style = GrelCharacterController::MovementStyle;
  characterJumping = characterController && (characterController->movementStyle == Style::CONTINUOS_JUMP ||
                                             characterController->movementStyle == Style::DISCRETE_JUMP);
}

void Slime::OnFrame() {
  timeToFire -= Time::FrameTime();
  GrelAIController* enemy = characterController.Get();
  if (!enemy || !enemy->target) return;
  // A hopping slime does not aim in mid-air.
  if (!enemy->idle && characterJumping) return;
  const Vec3 d = GetTransform().Position() - enemy->target->Position();
  distanceToPlayer = glm::length(d);
  // Straight ahead means the player lies exactly along the slime's forward direction.
  playerInRange = distanceToPlayer > 0 &&
                  math::NearlyEqual(glm::dot(GetTransform().Forward(), d / distanceToPlayer), -1.0f) &&
                  distanceToPlayer <= attackRange;
  Fire();
}

void Slime::Fire() {
  // Paused, nothing is fired: a bullet would hang at the barrel until the game goes on.
  if (!playerInRange || timeToFire > 0 || !(Time::TimeScale() > 0)) return;
  GrelAIController& enemy = *characterController;
  if (enemy.boxCollider) enemy.boxCollider->SetEnabled(false);
  const Vec3 from = GetTransform().Position();
  const Vec3 to = from + GetTransform().Forward() * distanceToPlayer;
  CastHit hit;
  // A blocked line leaves the slime ready, so it fires on the first frame the line is clear.
  if (!Physics::CastLine(from + enemy.barrierOffset, to + enemy.barrierOffset, hit, enemy.barrierLayerMask.value)) {
    Transform* shot = GrelObjectPool::instance && barrel && bullet ? GrelObjectPool::instance->SpawnObject(bullet.Get())
                                                                   : nullptr;
    if (shot) {
      shot->SetPosition(barrel->Position());
      shot->GetSceneObject().SetActive(true);
      if (auto* flight = shot->GetSceneObject().GetComponent<Bullet>()) {
        flight->maxDistanceInTiles = float(bulletRange);
        flight->moveSpeed = bulletSpeed;
      }
      shot->SetLocalRotation(math::LookRotation(barrel->Forward(), barrel->Up()));
      timeToFire = attackTime;
    }
  }
  if (enemy.boxCollider) enemy.boxCollider->SetEnabled(true);
}

}  // namespace grel
