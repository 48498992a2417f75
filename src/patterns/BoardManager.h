#pragma once
// The finite board of one level of the level mode: a Start pattern, then patterns chosen by the
// level's difficulty and by matching entrances until `minBoardLength` rows are laid, then an End
// pattern, all along -z under `patternParentContainer`. Puts the player's character on
// "Start_Symbol", centres the main camera on the board and, when the board is larger than the
// screen, pans the camera with the character's progress every physics step.
//
// Difficulty, with E = easyDifficultyIndex, M = mediumDifficultyIndex, B = levelIntervalTillBoss,
// by the rules the floor mode shares (BoardRules.h):
//   enemy budget  floor(log2(level)), none at level 0 or below; spent by each enemy pattern's
//                 enemyCount. A middle pattern is an enemy one when the budget is at least 1 and
//                 a uniform draw in [0, budget] is above 0.5
//   enemy ladder  level <= E easy, <= E + M medium, above that hard; boss patterns on multiples of B
//   plain ladder  level < E easy, < E + M medium, from E + M on hard
// (the two ladders compare differently on purpose: level E asks easy enemies and medium plain
// patterns).
//
// One board per instance: the level mode builds exactly one after each scene load. A library
// without a Start, End or Connector pattern (or a Start pattern without "Start_Symbol") stops the
// build with an error naming what is missing; whatever was laid stays, and nothing crashes.
#include <vector>

#include "patterns/BoardRules.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "tileworld/GrelCharacterController.h"

namespace grel {

class LevelTiles;

class BoardManager : public Behaviour {
 public:
  using MovementStyle = GrelCharacterController::MovementStyle;

  Ref<Transform> characterPrefab;
  MovementStyle movementStyle = MovementStyle::DISCRETE_WALK;
  Ref<Transform> activeCharacter;           // the character of this board; the level mode reads it
  Vec3 initialCharacterRotation{0, 0, 0};   // Euler degrees
  Ref<Transform> patternParentContainer;    // parent of the patterns and the character
  int minBoardLength = 13;                  // rows laid before the End pattern
  int easyDifficultyIndex = 5;
  int mediumDifficultyIndex = 10;
  int levelIntervalTillBoss = 5;
  std::vector<Ref<Transform>> spawnedPatterns;  // in placement order
  std::vector<int> spawnedPatternsEntrances;    // topEntrances of each
  std::vector<LevelTiles*> levelTiles;          // scratch: the tiles of the pattern at hand
  float newPatternStartZ = 0;                   // row of the edge where the next pattern begins
  Ref<Transform> cameraTarget;                  // nothing uses it
  float xMax = -1.4013e-45f;
  Vec3 xMaxPosition{0, 0, 0};
  float yMax = -1.4013e-45f;
  Vec3 yMaxPosition{0, 0, 0};
  Vec3 cameraXMaxPosition{0, 0, 0};  // camera at progress 0 (the start)
  Vec3 cameraXMinPosition{0, 0, 0};  // camera at progress 1 (the far end)
  float initialCharacterZPosition = 0;
  bool boardOverflow = false;
  float oldt = 0;                    // smoothed progress along the board, 0 to 1

  // Builds the board of `level` (1 and up), creates the character and fits the camera.
  void SetupScene(int level);
  // Takes the board down: enemies, bullets, pooled tile models, the character, the patterns.
  void ClearBoard();
  void OnPhysicsStep() override;  // the camera follow
  // A screen of another shape (a dragged window corner, a phone turned) fits the camera again
  // in the same frame, from where the scene had it before the first fit.
  void OnLateFrame() override;

  // The difficulty rules for a level (read by the tools and the tests).
  int EnemyBudget(int level) const;
  bool IsBossLevel(int level) const;
  // A template from the level's enemy or plain ladder for the far-end mask `entrance`, or null.
  SceneObject* AskEnemyLadder(int level, int entrance) const;
  SceneObject* AskPlainLadder(int level, int entrance) const;
  // The rules with this board's thresholds.
  BoardRules Rules() const;

 private:
  // The next template of the build; null stops it (the error is logged).
  SceneObject* ChoosePattern(int level, int rows, bool& startToCome, bool& endToCome, int& budget);
  // Lays a copy of the template after the ones laid so far; returns its rows, or 0 when the
  // template is not a pattern that can be laid (logged).
  int PlacePattern(SceneObject& pattern);
  bool CreateCharacter();
  void FitCamera();

  bool fitted_ = false;
  unsigned fittedForScreen_ = 0;  // Screen::Generation() at the last fit
  Vec3 cameraBeforeFit_{0.0f};
};

}  // namespace grel
