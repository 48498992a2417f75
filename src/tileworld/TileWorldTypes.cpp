#include "tileworld/TileWorldTypes.h"

#include "platform/data/FieldCodec.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"

namespace grel {

void RegisterTileWorldTypes() {
  TypeRegistry::Register<GroundCollider>("GroundCollider")
      .Field("occupied", &GroundCollider::occupied)
      .Field("levelTile", &GroundCollider::levelTile);
  TypeRegistry::Register<LevelTiles>("LevelTiles")
      .Field("levelTilePrefab", &LevelTiles::levelTilePrefab)
      .Field("myPrefab", &LevelTiles::myPrefab)
      .Method("Initialize", &LevelTiles::Initialize);
  TypeRegistry::Register<GrelObjectPool>("GrelObjectPool").Field("isPersistant", &GrelObjectPool::isPersistant);
  TypeRegistry::Register<GrelManager>("GrelManager")
      .Field("isPersistant", &GrelManager::isPersistant)
      .Field("nextLevelEvents", &GrelManager::nextLevelEvents)
      .Field("potSmashEvents", &GrelManager::potSmashEvents)
      .Field("coinPickupEvents", &GrelManager::coinPickupEvents)
      .Field("lifeLostEvents", &GrelManager::lifeLostEvents)
      .Field("playerDeadEvents", &GrelManager::playerDeadEvents)
      .Method("EndLevel", &GrelManager::EndLevel)
      .Method("SmashPot", &GrelManager::SmashPot)
      .Method("PickupCoin", &GrelManager::PickupCoin)
      .Method("PlayerLifeLost", &GrelManager::PlayerLifeLost)
      .Method("PlayerDead", &GrelManager::PlayerDead);
}

}  // namespace grel
