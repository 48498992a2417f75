#pragma once
// A platform that shuttles along a straight rail, `negativeMoves` tiles to one side of its home
// cell and `positiveMoves` to the other, resting `platformChangeDelay` seconds at each end.
// Characters ride it as children of its cell; enemies never step onto it. The tile turns to its
// axis and stretches its rail over the cells the platform visits.
#include "platform/core/Transform.h"
#include "tileworld/LevelTiles.h"

namespace grel {

class AudioSource;

class MovingPlatform : public LevelTiles {
 public:
  enum class Direction { Horizontal = 0, Vertical = 1 };

  Direction movingDirection = Direction::Horizontal;
  float moveSpeed = 4;             // units per second along the rail
  int positiveMoves = 0;           // tiles towards the rail's positive end
  int negativeMoves = 0;           // tiles towards its negative end
  bool movePositive = true;        // the next trip heads for the positive end
  float platformChangeDelay = 0.3f;  // seconds of rest at each end
  Ref<AudioSource> myAudio;        // plays on each arrival

  void OnStart() override;
  void Initialize() override;
  void InspectorUpdate() override;
  void AssignParts();
  void SetPlatformDirection();
  void SetRailLength();
  // The turn at an end of the rail: heads back the whole rail length.
  void ChangePlatformDirection();
  Routine MoveToTarget(Vec3 target);

  Transform* Platform() const { return platform.Get(); }
  Transform* Rail() const { return rail.Get(); }
  const Vec3& Target() const { return target; }

 private:
  Ref<Transform> platform;  // the model's child "Base", the ground cell that moves
  Ref<Transform> rail;      // the model's child "Rail"; a scale of 100 along x spans one tile
  Vec3 target{0, 0, 0};
};

}  // namespace grel
