#pragma once
// The turning mount of an axe or a barrel: it rests `phaseTime` seconds facing one direction of
// its cycle, then turns to the next, on a steady rhythm. A one-direction stand never turns but
// leaves its rest for one frame per phase, so a fixed weapon keeps the same rhythm. The tile on
// the same object finds the turning part and drives its weapon from the stand's rests.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class WeaponStand : public Behaviour {
 public:
  enum class Direction { FRONT = 0, RIGHT = 1, BACK = 2, LEFT = 3 };  // clockwise

  float phaseTime = 2;                 // seconds of rest in each direction
  std::vector<Direction> standCycle;   // the directions in order; entry 0 is the start
  bool rotateClockwise = true;         // step forward through the cycle, turning by positive angles
  bool rotateInSingleDirection = true; // wrap around the cycle; false: run back and forth
  Ref<Transform> stand;                // the turning part, found by the tile
  float rotationTime = 0.3f;           // seconds per quarter turn: always phaseTime x 0.15
  bool inPosition = true;              // resting (false while turning)
  float currentTimeInPosition = 0;     // seconds rested in the current direction

  void OnCreate() override;
  void OnFrame() override;
  // Faces entry 0 of the cycle (the stand's x angle is always -90).
  void UpdateStandDirection();
  void RotateStand();
  void SetRotateByAngle();
  Routine ChangeStandState(float rotateByAngle, float inTime);

  int StandCycleIndex() const { return standCycleIndex; }
  float RotateByYAngle() const { return rotateByYAngle; }
  // The angle about the vertical axis that faces `direction`.
  static float YawOf(Direction direction);

 private:
  int prevStandCycleIndex = 0;
  int standCycleIndex = 0;
  float rotateByYAngle = 0;
  int standStateChanges = 0;
};

}  // namespace grel
