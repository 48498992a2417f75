#pragma once
// The level mode: one finite board per level, built by the scene's BoardManager from the level
// number. Reaching the goal reloads the scene with the next level; losing the character shows the
// game-over panel, whose restart begins again at level 1. Pots and coins add gold, shown in a
// counter and as a floating "+" and the amount over the spot.
//
// It sits on the main camera's object and outlives scene reloads (the first one wins; the copy
// each reloaded scene brings destroys itself), so `level` and `gold` carry over from level to
// level. After every reload it puts the camera back where the scene first had it, shows
// "Level N" on the scene's "LevelPanel" for a second, then builds the board. Scene objects it
// finds by name: "MenuPanel", "Text_LevelNumber", "BoardManager", "UI", "LevelPanel", "GameOver",
// "Text_Score" (the level number) and "Text_Gold". A panel is shown active at local position
// (0, 0, 0) and hidden inactive (parked below the middle it would still show on a tall screen).
//
// A load of another scene does not end it: the survivor and its camera go along, and whoever
// leaves the mode must remove them. Its delayed work (the board's start, a reload) ends with the
// scene it was begun in, and in another scene it begins nothing.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class AudioClip;
class AudioSource;
class BoardManager;
class GameOverCard;
class UiText;

class Game2 : public Behaviour {
 public:
  static constexpr const char* kSceneName = "Game2";

  static inline Ref<Game2> instance;
  Ref<Transform> floatingTextPrefab;       // its first child carries the label
  std::shared_ptr<AudioClip> pickup1;      // coin
  std::shared_ptr<AudioClip> pickup2;      // pot
  std::shared_ptr<AudioClip> buttonClip;   // start and restart
  Ref<AudioSource> myAudio;                // none: silent
  Ref<BoardManager> boardScript;
  Ref<Transform> uiCanvas;
  Ref<Transform> menuPanel;
  Ref<Transform> levelPanel;
  Ref<UiText> levelText;
  Ref<UiText> goldText;
  Ref<UiText> scoreText;
  Ref<Transform> gameOverPanel;
  Ref<GameOverCard> gameOverCard;  // on the panel: the level reached and the best
  int level = 1;
  // Escape toggles the pause; off where the shell's pause panel answers Escape instead.
  bool escapePauses = true;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;  // also: Escape pauses, as the pause button does
  void OnSceneLoaded() override;

  void StartGame();
  void InitGame();
  void ReloadLevel();
  void ReachedGoal();
  void SmashedPot(Vec3 position);
  void PickedUpCoin(Vec3 position);
  void RestartGame();
  void Pause();
  // The best level as the run began, for the game-over card's new best.
  int BestAtStart() const { return bestAtStart_; }

  // Read access for tests.
  bool DoingSetup() const { return doingSetup; }
  int Gold() const { return gold; }
  bool GameStarted() const { return gameStarted; }
  const Vec3& InitialCameraPosition() const { return initialCameraPosition; }


 private:
  void CreateFloatingText(const Vec3& position, const std::string& text);
  void GameOver();
  void Play(const std::shared_ptr<AudioClip>& clip, const Vec3* at = nullptr);
  void ShowGold();

  bool doingSetup = true;
  bool characterFell_ = false;  // as the character was last seen, for the records
  int bestAtStart_ = 0;         // the best as it stood when the run began at level 1
  int gold = 0;
  int potScore = 20;
  int coinScore = 5;
  bool gameStarted = false;
  Vec3 initialCameraPosition{0, 0, 0};
};

}  // namespace grel
