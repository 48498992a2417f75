#pragma once
#include "platform/core/Transform.h"

namespace grel {

// What raised an enemy (the enemy spawn point): told when that enemy is gone, so that it may
// raise another.
class IEnemySpawner {
 public:
  virtual ~IEnemySpawner() = default;
  // Takes the enemy out of the spawner's list of living enemies.
  virtual void RemoveSpawnedEnemy(Transform& enemy) = 0;
};

}  // namespace grel
