#pragma once
// The race controller of the "Game" scene: lays out the level of the stored level number, lets
// the cars go 2 s after the start, and ends the race: won when the player's car reaches the
// finish before every computer car (the level number grows 1 s later and the win panel shows),
// lost when a train touches the player's car or a computer car was first.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace grel {

class UiText;

class GameManager : public Behaviour {
 public:
  static constexpr const char* kLevelKey = "Level";
  static constexpr float kStartDelay = 2.0f;  // seconds before the cars may move
  static constexpr float kWinDelay = 1.0f;    // seconds from the finish to the stored level

  static inline Ref<GameManager> instance;

  Ref<SceneObject> GameOverUI;
  Ref<SceneObject> GameWinUI;
  bool Ready = false;
  bool GameEnd = false;
  Ref<UiText> CurrentLevelText;
  Ref<UiText> NextLevelText;
  Ref<SceneObject> Go;
  bool first = true;
  // Indexed by the level number; entry 0 is not used.
  std::vector<Ref<SceneObject>> Levels;

  void OnCreate() override;
  void OnStart() override;

  void GameWin();
  void GameOver();
  void Restart();
  void Home();
  void vemmessage(std::string str);

  // The stored "Level" as the race plays and shows it: levels count from 1, so a value below 1
  // (never written by the game, only by a hand or a damaged store) reads as 1.
  static int StoredLevel();
  // The level a win leads to: one more, except from the largest int, which stays.
  static int LevelAfter(int level);

  // The entry of Levels that a level number plays: past the last layout, the last one; below 1,
  // the first level's. -1 when there is no layout at all.
  int LayoutIndexFor(int level) const;
  // The level layout copied for this race, or null.
  SceneObject* Layout() const { return layout_.Get(); }

 private:
  Routine StartGame();
  Routine ShowGameWin();

  int CurrentLevel = 0;  // as the win routine read it
  Ref<SceneObject> layout_;
  bool lossRequested_ = false;
  bool rivalFirst_ = false;
};

}  // namespace grel
