/*
 * Runs the menu: analytics start on creation, the stored level is read at the start, and the
 * remaining methods answer clicks by loading a scene, opening a link or sharing.
 */
#include "traingame/MenuManager.h"

#include "android/AdEvents.h"
#include "android/AndroidSettings.h"
#include "android/ShareBridge.h"
#include "android/TdSDKManager.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"
#include "shell/WebLink.h"
#include "traingame/GameManager.h"

namespace grel {

void MenuManager::OnCreate() {
  TdSDKManager::Instance().tdinit(AndroidSettings::analyticsAppId, AndroidSettings::analyticsChannel);
}

void MenuManager::OnStart() {
  // Read once and kept, so StoredLevel() on this class returns 0 until OnStart has run and does
  // not follow later changes to the store.
  CurrentLevel = GameManager::StoredLevel();
  if (CurrentLevelText) CurrentLevelText->SetText(std::to_string(CurrentLevel));
}

void MenuManager::LoadLevel() { GetWorld()->LoadScene("Game"); }

void MenuManager::MoreGames() { WebLink::Open(RateUsUrl); }

void MenuManager::OnAndroidTextSharingClick() { StartRoutine(ShareAndroidText()); }

Routine MenuManager::ShareAndroidText() {
  // The share sheet opens after the frame that took the click.
  co_await EndOfFrame();
  ShareBridge::Share(ShareText, ShareLink);
}

void MenuManager::vemmessage(std::string str) { AdEvents::Report(str); }

}  // namespace grel
