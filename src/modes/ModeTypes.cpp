/*
 * Describes the three game modes' components to the type registry, pairing a string with each
 * listed class, data member and method. RegisterModeTypes is the one way in: the three helpers
 * have internal linkage, and each chains its entries onto the result of a Register call. The
 * compiler checks the member pointer in each entry but not the string beside it. The modes'
 * headers are needed in full, since a pointer to member such as &Game2::level cannot be formed
 * from a forward declaration.
 */
#include "modes/ModeTypes.h"

#include "modes/Game1.h"
#include "modes/Game2.h"
#include "modes/Game3.h"
#include "modes/PauseButton.h"
#include "modes/RestartButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "shell/GameOverCard.h"
#include "shell/ScreenFader.h"

namespace grel {

namespace {

// ---- the level mode ----
void RegisterLevelMode() {
  // Renaming a member in C++ breaks the build at its pointer but leaves the string as it was, so
  // the two can drift apart unnoticed, and changing a string changes the name that lookups have to
  // use. The character's prefab, movement style and rotation are listed for the other two modes
  // but not here, because the level mode keeps them on BoardManager.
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
  // The buttons have no data members, so the click handler is the whole entry. ListenToOwnButton
  // calls OnClick directly in C++, so clicks wired through it do not depend on the string given
  // here.
  TypeRegistry::Register<PauseButton>("PauseButton").Method("OnClick", &PauseButton::OnClick);
  TypeRegistry::Register<RestartButton>("RestartButton").Method("OnClick", &RestartButton::OnClick);
}

// ---- the endless mode ----
void RegisterGame1() {
  // StartGame, SmashedPot, PickedUpCoin and RestartGame have the same strings in all three modes,
  // so a caller that goes by method name needs no case per mode for them. Renaming one here means
  // renaming it in the other two as well. Pause is shared with the level mode only.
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
      .Field("gameOverCard", &Game1::gameOverCard)
      .Field("edgeMoment", &Game1::edgeMoment)
      .Field("escapePauses", &Game1::escapePauses)
      .Method("LoadGame", &Game1::LoadGame)
      .Method("StartGame", &Game1::StartGame)
      .Method("SmashedPot", &Game1::SmashedPot)
      .Method("PickedUpCoin", &Game1::PickedUpCoin)
      .Method("RestartGame", &Game1::RestartGame)
      .Method("Pause", &Game1::Pause)
      .Method("GameOver", &Game1::GameOver);
}

// ---- the floor mode ----
void RegisterGame3() {
  // The difficulty fields feed the same kind of rules as BoardManager's, but the boss interval has
  // another name here: floorIntervalTillBoss against levelIntervalTillBoss there and
  // intervalTillBoss in BoardRules. The medium index is the width of a band added on top of the
  // easy index, not a floor number: with 5 and 10 the medium enemy band ends at floor 15.
  TypeRegistry::Register<Game3>("Game3")
      .Field("screenFader", &Game3::screenFader)
      .Field("gameTitle", &Game3::gameTitle)
      .Field("gameOverCard", &Game3::gameOverCard)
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

// Has to run before anything looks these components up by name. The three helpers register
// separate types, five in all, so none of them relies on another having run first.
void RegisterModeTypes() {
  RegisterLevelMode();
  RegisterGame1();
  RegisterGame3();
}

}  // namespace grel
