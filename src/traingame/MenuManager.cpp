#include "traingame/MenuManager.h"

#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/ui/UiText.h"
#include "shell/WebLink.h"
#include "traingame/GameManager.h"
#include "traingame/RaceBridges.h"

namespace grel {

void MenuManager::OnCreate() { RaceBridges::StartAnalytics(); }

void MenuManager::OnStart() {
  CurrentLevel = PersistentStore::GetInt(GameManager::kLevelKey, 1);
  if (CurrentLevelText) CurrentLevelText->SetText(std::to_string(CurrentLevel));
}

void MenuManager::LoadLevel() { GetWorld()->LoadScene("Game"); }

void MenuManager::MoreGames() { WebLink::Open(RateUsUrl); }

void MenuManager::OnAndroidTextSharingClick() { StartRoutine(ShareAndroidText()); }

Routine MenuManager::ShareAndroidText() {
  // The share sheet opens after the frame that took the click.
  co_await EndOfFrame();
  RaceBridges::ShareText(ShareText, ShareLink);
}

void MenuManager::vemmessage(std::string str) { RaceBridges::AdEvent(GetSceneObject().Name(), str); }

}  // namespace grel
