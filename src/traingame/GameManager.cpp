#include "traingame/GameManager.h"

#include <algorithm>
#include <limits>

#include "android/AdEvents.h"
#include "android/AdSDKManager.h"
#include "android/showAds.h"
#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/ui/UiText.h"
#include "traingame/RaceReport.h"

namespace grel {
namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void GameManager::OnCreate() { RegisterFirstInstance(*this, instance, false); }

int GameManager::StoredLevel() { return std::max(1, PersistentStore::GetInt(kLevelKey, 1)); }

int GameManager::LevelAfter(int level) {
  return level < std::numeric_limits<int>::max() ? level + 1 : level;
}

int GameManager::LayoutIndexFor(int level) const {
  const int last = int(Levels.size()) - 1;
  if (last < 0) return -1;
  if (level > last) return last;
  // Never played by the game: the first level's layout where there is one.
  if (level < 1) return std::min(1, last);
  return level;
}

void GameManager::OnStart() {
  const int level = StoredLevel();
  if (CurrentLevelText) CurrentLevelText->SetText(std::to_string(level));
  if (NextLevelText) NextLevelText->SetText(std::to_string(LevelAfter(level)));
  first = true;
  Ready = false;
  // Levels past the last layout replay it, so a long run never indexes past the list.
  const int index = LayoutIndexFor(level);
  if (index < 0 || !Levels[index]) {
    Log::Error("GameManager: no level layout for level " + std::to_string(level));
  } else {
    if (index != level) Log::Info("Level " + std::to_string(level) + " plays layout " + std::to_string(index));
    layout_ = Ref<SceneObject>(GetWorld()->Copy(*Levels[index]));
  }
  Show(GameOverUI, false);
  Show(GameWinUI, false);
  GameEnd = false;
  StartRoutine(StartGame());
}

Routine GameManager::StartGame() {
  co_await WaitSeconds(kStartDelay);
  Ready = true;
  Show(Go, true);
}

void GameManager::GameWin() {
  if (!first) {
    rivalFirst_ = true;
    GameOver();
    return;
  }
  GameEnd = true;
  StartRoutine(ShowGameWin());
}

Routine GameManager::ShowGameWin() {
  co_await WaitSeconds(kWinDelay);
  CurrentLevel = StoredLevel();
  PersistentStore::SetInt(kLevelKey, LevelAfter(CurrentLevel));
  // Written at once: progress must survive the game being closed from the win panel.
  PersistentStore::Save();
  Show(GameWinUI, true);
}

void GameManager::GameOver() {
  GameEnd = true;
  // Several carriages can touch the car in one step: one loss asks for one advertisement.
  if (lossRequested_) return;
  lossRequested_ = true;
  RaceReport::Record(rivalFirst_ ? RaceLoss::RivalFirst : RaceLoss::HitByTrain);
  AdSDKManager::Instance().showInterstitialAdb(GetSceneObject().Name(), showAds::callbackMethod);
  GetWorld()->LoadScene("GameOver");
}

void GameManager::Restart() { GetWorld()->LoadScene(GetWorld()->ActiveSceneIndex()); }

void GameManager::Home() { GetWorld()->LoadScene("Menu"); }

void GameManager::vemmessage(std::string str) { AdEvents::Report(str); }

}  // namespace grel
