#pragma once
// An enemy: after each step it stands still for `movementDelay` seconds, picks a point near the
// player by its target rule, and steps to the free neighbouring cell closest to that point,
// never straight back, never onto a claimed cell or a moving platform.
#include "tileworld/GrelCharacterController.h"

namespace grel {

class IEnemySpawner;

class GrelAIController : public GrelCharacterController {
 public:
  // Type1 heads for the player, Type2 for four cells ahead of where the player faces, Type3 for
  // a random point near the player once it is within eight cells (else for the player).
  enum class TargetType { Type1 = 0, Type2 = 1, Type3 = 2 };

  TargetType targetType = TargetType::Type1;
  float movementDelay = 0.8f;     // seconds of standing still after a step or a failed choice
  Ref<Transform> target;          // the player, found by tag at start-up
  Ref<IEnemySpawner> mySpawnPoint;  // set by the spawn point that raised this enemy

  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

  float CurrentMovementDelay() const { return currentMovementDelay; }
  const Vec3& TargetPosition() const { return targetPosition; }

 private:
  void GetTargetTile();
  void GetType1TargetTile();
  void GetType2TargetTile();
  void GetType3TargetTile();
  void GetMovementDirection();
  bool HasGround(const Vec3& end);

  float currentMovementDelay = 0;
  Vec3 targetPosition{0, 0, 0};
};

}  // namespace grel
