/*
 * Turns a level number into an enemy budget, a boss flag and a choice of pattern list, and clears
 * a laid pattern for removal. The ladders take the far-end mask and hand it on to the library,
 * which does the matching. The rules keep no state beyond the three thresholds.
 */
#include "patterns/BoardRules.h"

#include <cmath>
#include <cstdint>

#include "patterns/PatternLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "tileworld/Bullet.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"

namespace grel {

// The cast drops the fraction: level 1 gives 0, level 5 gives 2 and level 8 gives 3.
int BoardRules::EnemyBudget(int level) {
  if (level <= 0) return 0;
  return int(std::log2(float(level)));
}

bool BoardRules::IsBossLevel(int level, int interval) {
  // An interval of 0 has no multiples; INT_MIN % -1 overflows in int.
  return interval != 0 && std::int64_t(level) % interval == 0;
}

// With the defaults, level 5 asks the easy boss list, 15 the medium boss list, 16 the hard list
// and 20 the hard boss list.
SceneObject* BoardRules::AskEnemyLadder(PatternLoader& library, int level, int entrance) const {
  const bool boss = IsBossLevel(level, intervalTillBoss);
  const std::int64_t easy = easyDifficultyIndex, medium = easy + mediumDifficultyIndex;
  if (level <= easy)
    return boss ? library.GetEnemyEasyBossPattern(entrance) : library.GetEnemyEasyPattern(entrance);
  if (level <= medium)
    return boss ? library.GetEnemyMediumBossPattern(entrance) : library.GetEnemyMediumPattern(entrance);
  return boss ? library.GetEnemyHardBossPattern(entrance) : library.GetEnemyHardPattern(entrance);
}

// With the defaults, level 4 is easy, 5 to 14 medium and 15 hard; boss levels make no difference
// here.
SceneObject* BoardRules::AskPlainLadder(PatternLoader& library, int level, int entrance) const {
  const std::int64_t easy = easyDifficultyIndex, medium = easy + mediumDifficultyIndex;
  if (level < easy) return library.GetEasyPattern(entrance);
  if (level < medium) return library.GetMediumPattern(entrance);
  return library.GetHardPattern(entrance);
}

void BoardRules::ClearPattern(SceneObject& copy) {
  World* world = copy.GetWorld();
  GrelObjectPool* pool = GrelObjectPool::instance.Get();
  for (GrelAIController* enemy : copy.FindAllInChildren<GrelAIController>()) world->Destroy(&enemy->GetSceneObject());
  // Released bullets go inactive, so the next pattern's pass finds none of them again.
  for (Bullet* bullet : world->FindComponents<Bullet>()) {
    // Without a pool the bullet is only switched off, not destroyed.
    if (pool) pool->ReleaseObject(&bullet->GetTransform());
    else bullet->GetSceneObject().SetActive(false);
  }
  for (GroundCollider* cell : copy.FindAllInChildren<GroundCollider>()) cell->occupied = false;
  for (LevelTiles* tile : copy.FindAllInChildren<LevelTiles>()) tile->ReleaseModel();
}

}  // namespace grel
