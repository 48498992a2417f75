#pragma once
// The race's main menu ("Menu" scene): shows the level reached and starts the race, opens the
// store page and shares the game's link.
#include <string>

#include "android/AndroidSettings.h"
#include "platform/core/Behaviour.h"

namespace grel {

class UiText;

class MenuManager : public Behaviour {
 public:
  std::string RateUsUrl;  // opened by MoreGames (http or https only)
  Ref<UiText> CurrentLevelText;
  std::string ShareText = "Install this amazing Game";
  std::string ShareLink = AndroidSettings::shareLink;  // the web link to the game

  void OnCreate() override;
  void OnStart() override;

  void LoadLevel();
  void MoreGames();
  void OnAndroidTextSharingClick();
  void Share() {}
  void OniOSTextSharingClick() {}
  void vemmessage(std::string str);

  int StoredLevel() const { return CurrentLevel; }

 private:
  Routine ShareAndroidText();

  int CurrentLevel = 0;
};

}  // namespace grel
