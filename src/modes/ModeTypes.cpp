#include "modes/ModeTypes.h"

#include "modes/Game1.h"
#include "modes/Game2.h"
#include "modes/PauseButton.h"
#include "modes/RestartButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiText.h"

namespace grel {

namespace {

// ---- the level mode ----
void RegisterLevelMode() {
  TypeRegistry::Register<Game2>("Game2")
      .Field("floatingTextPrefab", &Game2::floatingTextPrefab)
      .Field("pickup1", &Game2::pickup1)
      .Field("pickup2", &Game2::pickup2)
      .Field("buttonClip", &Game2::buttonClip)
      .Field("myAudio", &Game2::myAudio)
      .Field("level", &Game2::level)
      .Field("escapePauses", &Game2::escapePauses)
      .Method("StartGame", &Game2::StartGame)
      .Method("InitGame", &Game2::InitGame)
      .Method("ReloadLevel", &Game2::ReloadLevel)
      .Method("ReachedGoal", &Game2::ReachedGoal)
      .Method("SmashedPot", &Game2::SmashedPot)
      .Method("PickedUpCoin", &Game2::PickedUpCoin)
      .Method("RestartGame", &Game2::RestartGame)
      .Method("Pause", &Game2::Pause);
  TypeRegistry::Register<PauseButton>("PauseButton").Method("OnClick", &PauseButton::OnClick);
  TypeRegistry::Register<RestartButton>("RestartButton").Method("OnClick", &RestartButton::OnClick);
}

// ---- the endless mode ----
void RegisterGame1() {
  TypeRegistry::Register<Game1>("Game1")
      .Field("characterPrefab", &Game1::characterPrefab)
      .Field("movementStyle", &Game1::movementStyle)
      .Field("initialCharacterRotation", &Game1::initialCharacterRotation)
      .Field("cameraTarget", &Game1::cameraTarget)
      .Field("cameraTargetSpeed", &Game1::cameraTargetSpeed)
      .Field("patternParentContainer", &Game1::patternParentContainer)
      .Field("scoreText", &Game1::scoreText)
      .Field("goldText", &Game1::goldText)
      .Field("uiCanvas", &Game1::uiCanvas)
      .Field("gameOverPanel", &Game1::gameOverPanel)
      .Field("floatingTextPrefab", &Game1::floatingTextPrefab)
      .Field("numberOfEasyPatterns", &Game1::numberOfEasyPatterns)
      .Field("numberOfMediumPatterns", &Game1::numberOfMediumPatterns)
      .Field("pickup1", &Game1::pickup1)
      .Field("pickup2", &Game1::pickup2)
      .Field("buttonClip", &Game1::buttonClip)
      .Field("myAudio", &Game1::myAudio)
      .Field("gameOverMenuDelay", &Game1::gameOverMenuDelay)
      .Field("gameOverClip", &Game1::gameOverClip)
      .Field("pausePanel", &Game1::pausePanel)
      .Field("pauseButton", &Game1::pauseButton)
      .Field("escapePauses", &Game1::escapePauses)
      .Method("LoadGame", &Game1::LoadGame)
      .Method("StartGame", &Game1::StartGame)
      .Method("SmashedPot", &Game1::SmashedPot)
      .Method("PickedUpCoin", &Game1::PickedUpCoin)
      .Method("RestartGame", &Game1::RestartGame)
      .Method("Pause", &Game1::Pause)
      .Method("GameOver", &Game1::GameOver);
}

}  // namespace

void RegisterModeTypes() {
  RegisterLevelMode();
  RegisterGame1();
}

}  // namespace grel
