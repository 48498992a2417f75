#include "tileworld/GrelAIController.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/IEnemySpawner.h"
#include "tileworld/PatternSettings.h"
#include "tileworld/Tags.h"

namespace grel {
namespace {
// The neighbours in the order they are examined; ties go to the earlier one.
constexpr int kNeighbours[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
}  // namespace

void GrelAIController::OnStart() {
  currentMovementDelay = movementDelay;  // the first choice comes at once
  SceneObject* player = GetWorld()->FindWithTag(tags::kPlayer);
  target = player ? Ref<Transform>(&player->GetTransform()) : Ref<Transform>();
  GrelCharacterController::OnStart();
}

void GrelAIController::OnFrame() {
  const bool running = Time::TimeScale() > 0;
  if (!(activate && running && target)) {
    if (running) PlayIdleAnimation();
    return;
  }
  if (idle && !skipTurn) {
    // On sliding ground the enemy neither waits nor chooses: it takes the step the tile set up.
    if (!onSlidingGround) {
      if (currentMovementDelay < movementDelay) {
        currentMovementDelay += Time::FrameTime();
        PlayIdleAnimation();
        skipTurn = false;
        return;
      }
      GetTargetTile();
      GetMovementDirection();
    }
    if (horizontal != 0) {
      vertical = 0;
      AttemptMove();
      currentMovementDelay = 0;
    } else if (vertical != 0) {
      AttemptMove();
      currentMovementDelay = 0;
    } else {
      PlayIdleAnimation();
      if (Transform* cell = GetTransform().Parent())
        GetTransform().SetPosition(cell->Position() + Vec3(0, PatternSettings::playerYOffset, 0));
      currentMovementDelay = 0;
    }
  }
  skipTurn = false;
}

void GrelAIController::OnDestroyed() {
  if (mySpawnPoint) mySpawnPoint->RemoveSpawnedEnemy(GetTransform());
}

void GrelAIController::GetTargetTile() {
  switch (targetType) {
    case TargetType::Type1: GetType1TargetTile(); break;
    case TargetType::Type2: GetType2TargetTile(); break;
    case TargetType::Type3: GetType3TargetTile(); break;
  }
}

void GrelAIController::GetType1TargetTile() { targetPosition = target->Position(); }

void GrelAIController::GetType2TargetTile() {
  targetPosition = target->Position() + target->Forward() * (PatternSettings::tiledSize * 4);
}

void GrelAIController::GetType3TargetTile() {
  const Vec3 d = target->Position() - GetTransform().Position();
  const float range = PatternSettings::tiledSize * 8;
  if (d.x * d.x <= range * range || d.z * d.z <= range * range) {
    const Vec2 r = Random::PointInUnitCircle() * range;
    targetPosition = target->Position() + Vec3(r.x, 0, r.y);
  } else {
    GetType1TargetTile();
  }
}

void GrelAIController::GetMovementDirection() {
  // The last direction: in the board frame, while x and z below are world steps.
  const int lastH = horizontal, lastV = vertical;
  horizontal = vertical = 0;
  Transform* cell = GetTransform().Parent();
  if (!cell) return;
  const float size = PatternSettings::tiledSize;
  const Vec3 o = cell->Position() + Vec3(0, PatternSettings::playerYOffset, 0);
  struct Candidate {
    int x, z;
    Vec3 c;
    float s;
  };
  Candidate candidates[4];
  int count = 0;
  for (const auto& n : kNeighbours) {
    const int x = n[0], z = n[1];
    // No turning straight back.
    if ((lastH != 0 && x == -lastH) || (lastV != 0 && z == -lastV)) continue;
    const Vec3 c = o + Vec3(size * float(x), 0, size * float(z));
    const Vec3 toTarget = c - targetPosition;
    candidates[count++] = {x, z, c, glm::dot(toTarget, toTarget)};
  }
  // The closest neighbour that is open wins, the earlier one on a tie. Trying them nearest first
  // (ties in their order) finds the same one with only the casts that could change the answer.
  std::stable_sort(candidates, candidates + count, [](const Candidate& a, const Candidate& b) { return a.s < b.s; });
  for (int i = 0; i < count; ++i) {
    const Candidate& k = candidates[i];
    CastHit hit;
    if (Physics::CastLine(o + barrierOffset, k.c + barrierOffset, hit, barrierLayerMask.value)) continue;
    if (!HasGround(k.c)) continue;
    horizontal = flipHorizontalInput ? -k.x : k.x;
    vertical = flipVerticalInput ? -k.z : k.z;
    return;
  }
}

bool GrelAIController::HasGround(const Vec3& end) {
  if (boxCollider) boxCollider->SetEnabled(false);
  CastHit hit;
  bool ground = false;
  if (Physics::CastLine(end + groundOffset, end + Vec3(0, -1, 0) + groundOffset, hit, groundLayerMask.value)) {
    SceneObject& cellObject = hit.collider->GetSceneObject();
    auto* groundCell = cellObject.GetComponent<GroundCollider>();
    ground = groundCell && !groundCell->occupied && !cellObject.HasTag(tags::kMovingPlatform);
  }
  if (boxCollider) boxCollider->SetEnabled(true);
  return ground;
}

}  // namespace grel
