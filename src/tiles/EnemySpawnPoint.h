#pragma once
// A lift shaft that brings enemies into play one at a time: when its countdown runs out it
// makes an enemy on the sunk lift, raises the top part, switches the enemy on once it is up,
// waits for it to step off, and sinks again. At most `numberOfEnemiesToSpawn` of its enemies
// live at once; it stops once the player's character is gone.
#include <memory>
#include <vector>

#include "platform/core/Transform.h"
#include "tileworld/IEnemySpawner.h"
#include "tileworld/LevelTiles.h"

namespace grel {

class AudioSource;
class BoxCollider;
class GroundCollider;
struct Material;

class EnemySpawnPoint : public LevelTiles, public IEnemySpawner {
 public:
  float moveUpAmount = 4;                         // how far the top rises, and sinks again
  std::shared_ptr<Material> spawnLight;           // the lights while a spawn is near
  std::shared_ptr<Material> clearLight;           // the lights at rest
  std::vector<Ref<Transform>> spawnEnemyTypes;    // enemy templates to choose from
  int numberOfEnemiesToSpawn = 2;                 // most of its enemies alive at once
  std::vector<Ref<Transform>> activeSpawnedEnemies;  // its living enemies, oldest first
  float timeBetweenSpawns = 2;                    // seconds of each countdown

  void OnStart() override;
  void OnFrame() override;
  void Initialize() override;
  void AssignParts();
  void SpawnEnemy();
  Routine Spawn();
  Routine ResetSpawn();
  void RemoveSpawnedEnemy(Transform& enemy) override;

  bool Spawning() const { return spawning; }
  bool SpawnTopUp() const { return spawnTopUp; }
  float CurrentTimeToSpawn() const { return currentTimeToSpawn; }
  Transform* Top() const { return spawnPointTop.Get(); }
  Transform* Lift() const { return spawnLift.Get(); }
  Transform* Lights() const { return spawnPointLights.Get(); }

 private:
  Routine MoveTop(float by, float seconds, void (EnemySpawnPoint::*arrived)());
  void TopIsUp();
  void TopIsDown();

  Ref<Transform> spawnPointTop;      // the model's child "ES_Top"
  Ref<BoxCollider> rodsBoxCollider;  // of the top's child "ES_Rods"
  Ref<Transform> spawnPointLights;   // the top's child "ES_Lights"
  Ref<Transform> spawnLift;          // the top's child "ES_Lift"
  Ref<GroundCollider> spawnLiftGroundCollider;
  float currentTimeToSpawn = 0;
  bool spawning = false;
  bool spawnTopUp = false;
  Ref<Transform> activeCharacter;    // the player's character
  Ref<AudioSource> myAudio_;         // the lift's sound, from the model's child "AudioSource"
};

}  // namespace grel
