#pragma once
// The endless mode: lays patterns one after another along -z ahead of the player's character,
// drops the ones left behind out of view, and moves a camera target steadily forward. Falling
// behind the view (out by its right or top edge) or dying ends the run; the score is the
// farthest distance reached in tiles, the gold comes from pots and coins.
//
// Placements count from 1 at the start pattern: every fifth is a connector, the others easy up
// to numberOfEasyPatterns, medium for the next numberOfMediumPatterns, hard after that, each
// fitting the far-end entrances of the pattern laid before it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "tileworld/GrelCharacterController.h"

namespace grel {

class AudioClip;
class AudioSource;
class Camera;
class Canvas;
class GameOverCard;
class GrelPlayerController;
class LevelTiles;
class UiText;

class Game1 : public Behaviour {
 public:
  using MovementStyle = GrelCharacterController::MovementStyle;

  Ref<Transform> characterPrefab;
  MovementStyle movementStyle = MovementStyle::CONTINUOS_WALK;
  Vec3 initialCharacterRotation{0, 0, 0};  // Euler degrees
  Ref<Transform> cameraTarget;
  float cameraTargetSpeed = 4;             // world units per second
  Ref<Transform> patternParentContainer;
  Ref<UiText> scoreText;
  Ref<UiText> goldText;
  Ref<Canvas> uiCanvas;                    // parent of the floating texts
  Ref<SceneObject> gameOverPanel;
  Ref<Transform> floatingTextPrefab;       // its first child carries the label
  int numberOfEasyPatterns = 60;
  int numberOfMediumPatterns = 100;
  std::shared_ptr<AudioClip> pickup1;      // coin
  std::shared_ptr<AudioClip> pickup2;      // pot
  std::shared_ptr<AudioClip> buttonClip;   // start and restart
  Ref<AudioSource> myAudio;                // none: silent
  float gameOverMenuDelay = 1;             // seconds from the character's disappearance to the panel
  // Optional touches of a finished mode: a sound when the panel comes up, a panel shown while
  // paused, and a pause button that hides itself once the run is over.
  std::shared_ptr<AudioClip> gameOverClip;
  Ref<SceneObject> pausePanel;
  Ref<SceneObject> pauseButton;
  Ref<GameOverCard> gameOverCard;          // the result and the best on the panel
  Ref<Transform> edgeMoment;               // copied when the view leaves the knight behind (a flash, a shake)
  // Escape toggles the pause; off where the shell's pause panel answers Escape instead.
  bool escapePauses = true;

  void OnStart() override;
  void OnFrame() override;  // Escape pauses, as the pause button does
  void OnPhysicsStep() override;
  void OnLateFrame() override;

  // Starts one more spawn routine.
  void LoadGame();
  void StartGame();
  void SmashedPot(Vec3 position);
  void PickedUpCoin(Vec3 position);
  // "+" and `text` over the screen point of a world position.
  void CreateFloatingText(const Vec3& position, const std::string& text);
  void RestartGame();
  void Pause();
  // Shows the panel; also scheduled by name after the character has gone.
  void GameOver();

  // Read access for tests and tools.
  int Score() const { return score; }
  int Gold() const { return gold; }
  bool GameStarted() const { return gameStarted; }
  bool IsGameOver() const { return gameOver; }
  Transform* ActiveCharacter() const { return activeCharacter.Get(); }
  const std::vector<Ref<Transform>>& OnScreenPatterns() const { return onScreenPatterns; }
  const std::vector<float>& OnScreenPatternEdges() const { return onScreenPatternEdges; }
  const std::vector<int>& OnScreenPatternEntrances() const { return onScreenPatternEntrances; }
  float NewPatternStartZ() const { return newPatternStartZ; }
  int PatternIndex() const { return patternIndex; }
  int NumberOfPatternsAdded() const { return numberOfPatternsAdded; }
  float CharacterInitialPosition() const { return characterInitialPosition; }
  // World units from the character to the boundary where the next pattern begins (positive
  // while the boundary is ahead, towards -z).
  float DistanceAhead() const;

  // Below this world z everything is moved back to keep coordinates small.
  static constexpr float kOriginShiftZ = -2000;

 private:
  bool characterFell_ = false;  // as the character was last seen, for the records
  int bestAtStart_ = 0;         // the best as it stood when the run began
  Routine SpawnPattern();
  // The template of the next placement (counters already advanced), or null.
  SceneObject* ChoosePattern();
  void PlacePattern(SceneObject& pattern);
  void CreateCharacter();
  void ReleasePattern(std::size_t index);
  // Frees a pattern's cells and gives back its bullets and tile models to the pool; the pattern
  // copy stays.
  void ReturnPooled(Transform& pattern);
  void FreeCells(Transform& pattern);
  void ShiftOrigin(float z);
  void ShowScore();
  void ShowGold();
  void Play(const std::shared_ptr<AudioClip>& clip, const Vec3* at = nullptr);
  GrelCharacterController* Controller() const;

  Ref<Transform> activeCharacter;
  std::vector<Ref<Transform>> onScreenPatterns;  // oldest first
  std::vector<float> onScreenPatternEdges;       // z offset from a pattern to just beyond its far end
  std::vector<int> onScreenPatternEntrances;     // topEntrances
  std::vector<LevelTiles*> levelTiles;           // scratch
  bool spawnStartPattern = true;
  bool spawnCharacter = true;
  float newPatternStartZ = 0;                    // tiles
  int patternIndex = 0;
  float patternSpawnDistance = 80;               // world units
  float newSpawnDistance = 30;                   // world units
  float characterInitialPosition = 0;            // world z
  int score = 0;
  int gold = 0;
  bool gameStarted = false;
  bool gameOver = false;
  int potScore = 20;
  int coinScore = 5;
  int numberOfPatternsAdded = 0;
  bool warnedNoTemplate_ = false;
};

}  // namespace grel
