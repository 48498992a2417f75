/*
 * Runs the spawn cycle as a small state machine driven by OnFrame, with two routines that move the
 * top over several frames. spawning is set in SpawnEnemy and cleared in TopIsDown, so one full
 * rise and descent must end before the next spawn can begin. spawnTopUp is set only while the top
 * stands raised, and tells OnFrame to watch the lift. Each routine ends by calling TopIsUp or
 * TopIsDown, which hands control back to OnFrame.
 */
#include "tiles/EnemySpawnPoint.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/Tags.h"
#include "tiles/TileParts.h"

namespace grel {
namespace {
constexpr float kSunkHeight = -4;   // the top's rest height, whatever moveUpAmount is
constexpr float kRaiseTime = 1.0f;  // seconds
constexpr float kLowerTime = 0.3f;  // seconds
}  // namespace

void EnemySpawnPoint::OnStart() {
  Initialize();
  currentTimeToSpawn = timeBetweenSpawns;
  SceneObject* player = GetWorld()->FindWithTag(tags::kPlayer);
  // Looked up once. When the character is destroyed this Ref tests false, and OnFrame stops
  // counting down.
  activeCharacter = Ref<Transform>(player ? &player->GetTransform() : nullptr);
  if (!spawnPointTop) tileparts::ReportMissing(*this, "ES_Top");
  else if (!spawnLift || !spawnLiftGroundCollider) tileparts::ReportMissing(*this, "ES_Lift");
  if (spawnEnemyTypes.empty())
    Log::Warning("Spawn point \"" + GetSceneObject().Name() + "\" has no enemy templates: it raises nobody");
}

void EnemySpawnPoint::Initialize() {
  LevelTiles::Initialize();
  AssignParts();
}

void EnemySpawnPoint::AssignParts() {
  if (Transform* top = tileparts::FirstChildNamed(tileparts::ModelOf(*this), "ES_Top")) {
    spawnPointTop = Ref<Transform>(top);
    // MoveTop works relative to the present height, so the cycle has to begin from this one: with
    // moveUpAmount 4 the top goes from -4 to 0 and back.
    top->SetLocalPosition({0, kSunkHeight, 0});
  }
  if (spawnPointTop) {
    // The lights, lift and rods are children of the top, so they travel with it.
    for (Transform* child : spawnPointTop->Children()) {
      SceneObject& part = child->GetSceneObject();
      if (part.Name() == "ES_Lights") {
        spawnPointLights = Ref<Transform>(child);
      } else if (part.Name() == "ES_Lift") {
        spawnLift = Ref<Transform>(child);
        spawnLiftGroundCollider = Ref<GroundCollider>(part.GetComponent<GroundCollider>());
      } else if (part.Name() == "ES_Rods") {
        rodsBoxCollider = Ref<BoxCollider>(part.GetComponent<BoxCollider>());
      }
    }
  }
  myAudio_ = Ref<AudioSource>(tileparts::ModelAudio(*this));
}

void EnemySpawnPoint::OnFrame() {
  // An enemy destroyed without telling (its scene went first) no longer counts as living.
  std::erase_if(activeSpawnedEnemies, [](const Ref<Transform>& e) { return !e; });
  // The countdown stands still while the limit is reached or a spawn is under way. TopIsDown has
  // refilled it by then, so a freed place is followed by a full wait.
  if (int(activeSpawnedEnemies.size()) < numberOfEnemiesToSpawn && !spawning && activeCharacter) {
    if (currentTimeToSpawn <= 0) {
      SpawnEnemy();
    } else {
      // With timeBetweenSpawns 2, the lights change once less than 1 second is left.
      if (currentTimeToSpawn < timeBetweenSpawns * 0.5f) tileparts::SetPartMaterial(spawnPointLights.Get(), spawnLight);
      currentTimeToSpawn -= Time::FrameTime();
    }
  }
  if (spawnTopUp && spawnLiftGroundCollider && !spawnLiftGroundCollider->occupied) {
    // Cleared before the descent starts, so that the next frame does not start a second one.
    // spawning stays set until the top is down.
    spawnTopUp = false;
    StartRoutine(ResetSpawn());
  }
}

void EnemySpawnPoint::SpawnEnemy() {
  if (spawnEnemyTypes.empty() || !spawnLift || !spawnPointTop) return;
  const Ref<Transform>& chosen = spawnEnemyTypes[std::size_t(Random::Between(0, int(spawnEnemyTypes.size())))];
  if (!chosen) {
    Log::Warning("Spawn point \"" + GetSceneObject().Name() + "\" lists an empty enemy template");
    // Starting the countdown over limits the warning to one per countdown instead of one per
    // frame, and gives the next draw another chance.
    currentTimeToSpawn = timeBetweenSpawns;
    return;
  }
  spawning = true;
  SceneObject* enemy = GetWorld()->Copy(chosen->GetSceneObject());
  enemy->GetTransform().SetPosition(spawnLift->Position() + Vec3(0, 2, 0));
  if (auto* controller = enemy->GetComponent<GrelAIController>()) controller->mySpawnPoint = Ref<IEnemySpawner>(this);
  // New enemies go to the back of the list, where TopIsUp looks for the one to switch on.
  activeSpawnedEnemies.push_back(Ref<Transform>(&enemy->GetTransform()));
  StartRoutine(Spawn());
  tileparts::PlayIfSet(myAudio_.Get());
}

Routine EnemySpawnPoint::Spawn() { return MoveTop(moveUpAmount, kRaiseTime, &EnemySpawnPoint::TopIsUp); }

Routine EnemySpawnPoint::ResetSpawn() { return MoveTop(-moveUpAmount, kLowerTime, &EnemySpawnPoint::TopIsDown); }

Routine EnemySpawnPoint::MoveTop(float by, float seconds, void (EnemySpawnPoint::*arrived)()) {
  // Each frame blends from where the top is now by a growing share: it starts slowly and ends
  // exactly on its mark.
  Ref<Transform> top = spawnPointTop;
  if (!top) co_return;
  const Vec3 end = top->LocalPosition() + Vec3(0, by, 0);
  float t = 0;
  while (true) {
    // Raising from -4 to 0 in 1 second with frames of 0.1: the first pass has t = 0 and moves
    // nothing, the next covers 0.1 of the way left to -3.6, the one after 0.2 of the rest to
    // -2.88.
    top->SetLocalPosition(math::Lerp(top->LocalPosition(), end, t));
    co_await NextFrame();
    // The top may have been destroyed during the wait. The routine then ends without calling
    // arrived.
    if (!top) co_return;
    t += Time::FrameTime() / seconds;
    if (t >= 1) break;
  }
  // The loop leaves before blending with t at 1 or more, so the last stretch is closed here.
  // Landing exactly also keeps repeated relative moves from drifting.
  top->SetLocalPosition(end);
  (this->*arrived)();
}

void EnemySpawnPoint::TopIsUp() {
  spawnTopUp = true;
  if (activeSpawnedEnemies.empty() || !activeSpawnedEnemies.back()) return;
  if (auto* enemy = activeSpawnedEnemies.back()->GetSceneObject().GetComponent<GrelCharacterController>())
    enemy->activate = true;
}

void EnemySpawnPoint::TopIsDown() {
  spawning = false;
  tileparts::SetPartMaterial(spawnPointLights.Get(), clearLight);
  // The wait between spawns is counted from the moment the top is down again, not from the
  // previous spawn.
  currentTimeToSpawn = timeBetweenSpawns;
}

void EnemySpawnPoint::RemoveSpawnedEnemy(Transform& enemy) {
  // Compares addresses, so an enemy that is not in the list changes nothing.
  std::erase_if(activeSpawnedEnemies, [&enemy](const Ref<Transform>& e) { return e.Get() == &enemy; });
}

}  // namespace grel
