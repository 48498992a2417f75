#include "modes/ModeTypes.h"

#include "modes/Game3.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "shell/ScreenFader.h"

namespace grel {

namespace {

// The floor mode.
void RegisterGame3() {
  TypeRegistry::Register<Game3>("Game3")
      .Field("screenFader", &Game3::screenFader)
      .Field("gameTitle", &Game3::gameTitle)
      .Field("mainMenuOverlay", &Game3::mainMenuOverlay)
      .Field("settingsButton", &Game3::settingsButton)
      .Field("textBestFloorMainMenu", &Game3::textBestFloorMainMenu)
      .Field("textFloor", &Game3::textFloor)
      .Field("hearts", &Game3::hearts)
      .Field("individualHearts", &Game3::individualHearts)
      .Field("tapToStartButton", &Game3::tapToStartButton)
      .Field("gameOverMenu", &Game3::gameOverMenu)
      .Field("gameSettingsMenu", &Game3::gameSettingsMenu)
      .Field("textCurrentFloor", &Game3::textCurrentFloor)
      .Field("textBestFloor", &Game3::textBestFloor)
      .Field("patternContainers", &Game3::patternContainers)
      .Field("currentPatternContainer", &Game3::currentPatternContainer)
      .Field("patternContainer1", &Game3::patternContainer1)
      .Field("patternContainer2", &Game3::patternContainer2)
      .Field("characterPrefab", &Game3::characterPrefab)
      .Field("movementStyle", &Game3::movementStyle)
      .Field("playerLives", &Game3::playerLives)
      .Field("flipVerticalInput", &Game3::flipVerticalInput)
      .Field("flipHorizontalInput", &Game3::flipHorizontalInput)
      .Field("initialCharacterRotation", &Game3::initialCharacterRotation)
      .Field("minGameTitleDisplayTime", &Game3::minGameTitleDisplayTime)
      .Field("interFloorTransitionDuration", &Game3::interFloorTransitionDuration)
      .Field("patternTransitionAmount", &Game3::patternTransitionAmount)
      .Field("floorText", &Game3::floorText)
      .Field("floor", &Game3::floor)
      .Field("minBoardLength", &Game3::minBoardLength)
      .Field("easyDifficultyIndex", &Game3::easyDifficultyIndex)
      .Field("mediumDifficultyIndex", &Game3::mediumDifficultyIndex)
      .Field("floorIntervalTillBoss", &Game3::floorIntervalTillBoss)
      .Field("camPadXMax", &Game3::camPadXMax)
      .Field("camPadXMin", &Game3::camPadXMin)
      .Field("camPadYMax", &Game3::camPadYMax)
      .Field("camPadYMin", &Game3::camPadYMin)
      .Field("widthToHeightRatio", &Game3::widthToHeightRatio)
      .Field("volumeSlider", &Game3::volumeSlider)
      .Field("potScore", &Game3::potScore)
      .Field("coinScore", &Game3::coinScore)
      .Field("goldText", &Game3::goldText)
      .Field("gold", &Game3::gold)
      .Field("uiCanvas", &Game3::uiCanvas)
      .Field("floatingTextPrefab", &Game3::floatingTextPrefab)
      .Field("coinPickupAudioClip", &Game3::coinPickupAudioClip)
      .Field("potSmashAudioClip", &Game3::potSmashAudioClip)
      .Field("myAudio", &Game3::myAudio)
      .Field("debugText", &Game3::debugText)
      .Method("SpawnIntroductoryPattern", &Game3::SpawnIntroductoryPattern)
      .Method("SetupCamera", &Game3::SetupCamera)
      .Method("NextLevel", &Game3::NextLevel)
      .Method("CreateFloor", &Game3::CreateFloor)
      .Method("StopAudioWhileLevelTransition", &Game3::StopAudioWhileLevelTransition)
      .Method("MoveCharacter", &Game3::MoveCharacter)
      .Method("ClearPrevPattern", &Game3::ClearPrevPattern)
      .Method("ShowGameMenu", &Game3::ShowGameMenu)
      .Method("HideOverlay", &Game3::HideOverlay)
      .Method("StartGame", &Game3::StartGame)
      .Method("PlayerLifeLost", &Game3::PlayerLifeLost)
      .Method("PlayerDead", &Game3::PlayerDead)
      .Method("ResetHighscore", &Game3::ResetHighscore)
      .Method("ShowSettings", &Game3::ShowSettings)
      .Method("HideSettings", &Game3::HideSettings)
      .Method("SetGameVolume", &Game3::SetGameVolume)
      .Method("SmashedPot", &Game3::SmashedPot)
      .Method("PickedUpCoin", &Game3::PickedUpCoin)
      .Method("RestartGame", &Game3::RestartGame);
}

}  // namespace

void RegisterModeTypes() {
  RegisterGame3();
}

}  // namespace grel
