/*
 * Enters the shell's components in the type registry, each under a name, with the fields and
 * methods that can be reached by name. RegisterShellTypes is the way in: it registers the two
 * followers and Splash itself and leaves the others to two file-local helpers. An entry pairs a
 * string with a member pointer, and the two are spelled alike throughout. The compiler checks the
 * pointer but not the string, so after renaming a member the old name stays registered until the
 * string is changed as well.
 */
#include "shell/ShellTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "shell/BestResult.h"
#include "shell/BestRun.h"
#include "shell/CharacterPage.h"
#include "platform/audio/AudioSource.h"
#include "shell/GameOverCard.h"
#include "shell/Records.h"
#include "platform/ui/UiRect.h"
#include "shell/WatchBestRun.h"
#include "shell/DailyDateLabel.h"
#include "shell/HomeCorner.h"
#include "shell/HomeIdle.h"
#include "shell/HomeLink.h"
#include "shell/HomeScreen.h"
#include "shell/MasterVolumeKeeper.h"
#include "shell/ModeButton.h"
#include "shell/MusicPlayer.h"
#include "shell/PauseMenu.h"
#include "shell/SceneMusic.h"
#include "shell/ScreenFader.h"
#include "shell/SettingsPanel.h"
#include "shell/SmoothFollow.h"
#include "shell/SmoothFollowCamera2D.h"
#include "shell/Splash.h"
#include "shell/SplashScreen.h"
#include "shell/SplashSkip.h"
#include "shell/TutorialHint.h"

namespace grel {
namespace {

// The screen fader and the splash that leads through it.
void RegisterFades() {
  // fadeSpeed is a length of time: 3 makes a fade last 3 s, twice the default, and 0 or less ends
  // it on its first frame. sceneStarted decides what the end of a fade does: while false, the
  // image is hidden and the flag set; once true, the scene is loaded. It therefore has to start
  // false, or the opening fade would end in a scene load.
  TypeRegistry::Register<ScreenFader>("ScreenFader")
      .Field("FadeImage", &ScreenFader::FadeImage)
      .Field("fadeSpeed", &ScreenFader::fadeSpeed)
      .Field("sceneStarted", &ScreenFader::sceneStarted)
      .Method("EndScene", &ScreenFader::EndScene);
  // SplashScreen::OnStart schedules its closing step with the string "SplashScreenDone", so that
  // spelling has to stay the same here and there.
  TypeRegistry::Register<SplashScreen>("SplashScreen")
      .Field("screenFader", &SplashScreen::screenFader)
      .Field("levelToLoad", &SplashScreen::levelToLoad)
      .Field("splashScreenTime", &SplashScreen::splashScreenTime)
      .Method("SplashScreenDone", &SplashScreen::SplashScreenDone);
}

}  // namespace

namespace {
// The application around the games: home screen, settings, pause, music, first-run lessons.
void RegisterAppShellTypes() {
  // Only the fade lengths can be set by name. The clip comes in through PlayLoop, and what is
  // playing or held is private run state.
  TypeRegistry::Register<MusicPlayer>("MusicPlayer")
      .Field("crossfadeSeconds", &MusicPlayer::crossfadeSeconds)
      .Field("resumeFadeSeconds", &MusicPlayer::resumeFadeSeconds);
  TypeRegistry::Register<SceneMusic>("SceneMusic").Field("clip", &SceneMusic::clip);
  // The two volume setters take a float, which suits a slider's change event; the other methods
  // take nothing, which suits a button. Back has no entry because its bool result is meant for the
  // owner that calls it directly.
  TypeRegistry::Register<SettingsPanel>("SettingsPanel")
      .Field("musicSlider", &SettingsPanel::musicSlider)
      .Field("effectsSlider", &SettingsPanel::effectsSlider)
      .Field("motionLabel", &SettingsPanel::motionLabel)
      .Field("helpPage", &SettingsPanel::helpPage)
      .Field("onClose", &SettingsPanel::onClose)
      .Method("SetMusicVolume", &SettingsPanel::SetMusicVolume)
      .Method("SetEffectsVolume", &SettingsPanel::SetEffectsVolume)
      .Method("ToggleReducedMotion", &SettingsPanel::ToggleReducedMotion)
      .Method("ShowHelp", &SettingsPanel::ShowHelp)
      .Method("HideHelp", &SettingsPanel::HideHelp)
      .Method("Close", &SettingsPanel::Close);
  // onRestart is a field so that a mode can bind its own restart, while Restart is the method a
  // button calls. The queries, such as RunEnded, are left to C++ callers, and the time scale to
  // restore is private, so neither can be reached by name.
  TypeRegistry::Register<PauseMenu>("PauseMenu")
      .Field("panel", &PauseMenu::panel)
      .Field("settingsPanel", &PauseMenu::settingsPanel)
      .Field("pauseButton", &PauseMenu::pauseButton)
      .Field("onRestart", &PauseMenu::onRestart)
      .Field("endPanels", &PauseMenu::endPanels)
      .Field("homeScene", &PauseMenu::homeScene)
      .Method("Pause", &PauseMenu::Pause)
      .Method("Resume", &PauseMenu::Resume)
      .Method("Restart", &PauseMenu::Restart)
      .Method("GoHome", &PauseMenu::GoHome)
      .Method("OpenSettings", &PauseMenu::OpenSettings)
      .Method("CloseSettings", &PauseMenu::CloseSettings);
  TypeRegistry::Register<TutorialHint>("TutorialHint")
      .Field("key", &TutorialHint::key)
      .Field("panel", &TutorialHint::panel)
      .Field("hand", &TutorialHint::hand)
      .Field("label", &TutorialHint::label)
      .Field("message", &TutorialHint::message)
      .Field("swipeDistance", &TutorialHint::swipeDistance)
      .Field("cycleSeconds", &TutorialHint::cycleSeconds)
      .Field("movedDistance", &TutorialHint::movedDistance);
  TypeRegistry::Register<BestResult>("BestResult").Field("key", &BestResult::key).Field("source", &BestResult::source);
  TypeRegistry::Register<GameOverCard>("GameOverCard")
      .Field("bestKey", &GameOverCard::bestKey)
      .Field("resultText", &GameOverCard::resultText)
      .Field("resultCaption", &GameOverCard::resultCaption)
      .Field("bestText", &GameOverCard::bestText)
      .Field("bestCaption", &GameOverCard::bestCaption)
      .Field("newBestMark", &GameOverCard::newBestMark)
      .Field("usualMark", &GameOverCard::usualMark)
      .Field("audioSource", &GameOverCard::audioSource)
      .Field("newBestClip", &GameOverCard::newBestClip)
      .Field("delay", &GameOverCard::delay)
      .Field("seconds", &GameOverCard::seconds)
      .Field("rise", &GameOverCard::rise)
      .Field("confettiCount", &GameOverCard::confettiCount)
      .Field("startsAt", &GameOverCard::startsAt);
  // ModeButton::Open calls OpenScene directly when its home reference is set, so a change to that
  // method affects mode buttons as well as anything bound to it by name.
  TypeRegistry::Register<HomeScreen>("HomeScreen")
      .Field("screenFader", &HomeScreen::screenFader)
      .Field("settingsPanel", &HomeScreen::settingsPanel)
      .Field("modeSurvivors", &HomeScreen::modeSurvivors)
      .Method("OpenScene", &HomeScreen::OpenScene)
      .Method("ShowSettings", &HomeScreen::ShowSettings)
      .Method("HideSettings", &HomeScreen::HideSettings);
  TypeRegistry::Register<DailyDateLabel>("DailyDateLabel").Field("prefix", &DailyDateLabel::prefix);
  // Records calls BestRun::IsReplaying directly from C++, so that query needs no entry.
  TypeRegistry::Register<BestRun>("BestRun")
      .Field("mode", &BestRun::mode)
      .Field("resultKey", &BestRun::resultKey)
      .Field("replayMark", &BestRun::replayMark)
      .Field("afterScene", &BestRun::afterScene)
      .Method("Skip", &BestRun::Skip);
  TypeRegistry::Register<WatchBestRun>("WatchBestRun")
      .Field("mode", &WatchBestRun::mode)
      .Field("hideWhenNone", &WatchBestRun::hideWhenNone)
      .Field("caption", &WatchBestRun::caption)
      .Method("Watch", &WatchBestRun::Watch);
  TypeRegistry::Register<HomeIdle>("HomeIdle")
      .Field("lookAngle", &HomeIdle::lookAngle)
      .Field("lookEvery", &HomeIdle::lookEvery)
      .Field("lookSpeed", &HomeIdle::lookSpeed)
      .Field("hopEvery", &HomeIdle::hopEvery);
  TypeRegistry::Register<HomeCorner>("HomeCorner")
      .Field("floorTile", &HomeCorner::floorTile)
      .Field("columns", &HomeCorner::columns)
      .Field("rows", &HomeCorner::rows)
      .Field("cellSize", &HomeCorner::cellSize)
      .Field("wall", &HomeCorner::wall)
      .Field("pillar", &HomeCorner::pillar)
      .Field("hero", &HomeCorner::hero)
      .Field("heroSize", &HomeCorner::heroSize)
      .Field("heroFrame", &HomeCorner::heroFrame)
      .Field("torch", &HomeCorner::torch)
      .Field("torchSize", &HomeCorner::torchSize)
      .Field("cover", &HomeCorner::cover)
      .Field("fill", &HomeCorner::fill)
      .Field("minScale", &HomeCorner::minScale)
      .Field("maxScale", &HomeCorner::maxScale)
      .Field("edge", &HomeCorner::edge);
  // Registered by name alone, with no fields or methods to set or call.
  TypeRegistry::Register<CharacterOutfit>("CharacterOutfit");
  TypeRegistry::Register<CharacterFigure>("CharacterFigure")
      .Field("index", &CharacterFigure::index)
      .Field("turnSpeed", &CharacterFigure::turnSpeed);
  TypeRegistry::Register<CharacterCard>("CharacterCard")
      .Field("index", &CharacterCard::index)
      .Field("nameLabel", &CharacterCard::nameLabel)
      .Field("priceLabel", &CharacterCard::priceLabel)
      .Field("actionLabel", &CharacterCard::actionLabel)
      .Field("actionImage", &CharacterCard::actionImage)
      .Method("Tap", &CharacterCard::Tap);
  TypeRegistry::Register<PurseLabel>("PurseLabel").Field("prefix", &PurseLabel::prefix);
  // mode becomes part of the store keys: "tower" makes the row read "Records.tower.Runs". It has
  // to equal the string passed to Records::RunStarted, Earned and Died, or the row shows no
  // counts. bestKey, by contrast, is a complete key used as it stands, and an empty one shows "-".
  TypeRegistry::Register<RecordsRow>("RecordsRow")
      .Field("mode", &RecordsRow::mode)
      .Field("bestKey", &RecordsRow::bestKey)
      .Field("bestSuffix", &RecordsRow::bestSuffix)
      .Field("runsLabel", &RecordsRow::runsLabel)
      .Field("bestLabel", &RecordsRow::bestLabel)
      .Field("goldLabel", &RecordsRow::goldLabel)
      .Field("deathsLabel", &RecordsRow::deathsLabel);
  TypeRegistry::Register<HomeLink>("HomeLink").Field("homeScene", &HomeLink::homeScene).Method("GoHome", &HomeLink::GoHome);
  TypeRegistry::Register<MasterVolumeKeeper>("MasterVolumeKeeper").Method("SetVolume", &MasterVolumeKeeper::SetVolume);
  TypeRegistry::Register<SplashSkip>("SplashSkip").Field("sceneName", &SplashSkip::sceneName);
  // firstResult is the lowest number shown as a result: with 2, a stored 1 still gives emptyText
  // and a stored 2 is shown. With daily set, bestKey is not read, as the number comes from
  // DailyRun under sceneName. home may stay unset; Open then loads the scene through the world.
  TypeRegistry::Register<ModeButton>("ModeButton")
      .Field("sceneName", &ModeButton::sceneName)
      .Field("bestKey", &ModeButton::bestKey)
      .Field("bestPrefix", &ModeButton::bestPrefix)
      .Field("bestSuffix", &ModeButton::bestSuffix)
      .Field("emptyText", &ModeButton::emptyText)
      .Field("firstResult", &ModeButton::firstResult)
      .Field("daily", &ModeButton::daily)
      .Field("bestLabel", &ModeButton::bestLabel)
      .Field("home", &ModeButton::home)
      .Method("Open", &ModeButton::Open);
}
}  // namespace

void RegisterShellTypes() {
  // The vertical limits are registered as settings but do not move the follower, which keeps its
  // own height. The spring's velocity is private and so cannot be set by name.
  TypeRegistry::Register<SmoothFollowCamera2D>("SmoothFollowCamera2D")
      .Field("target", &SmoothFollowCamera2D::target)
      .Field("targetOffset", &SmoothFollowCamera2D::targetOffset)
      .Field("smoothTime", &SmoothFollowCamera2D::smoothTime)
      .Field("verticalMaxEnabled", &SmoothFollowCamera2D::verticalMaxEnabled)
      .Field("verticalMax", &SmoothFollowCamera2D::verticalMax)
      .Field("verticalMinEnabled", &SmoothFollowCamera2D::verticalMinEnabled)
      .Field("verticalMin", &SmoothFollowCamera2D::verticalMin)
      .Field("horizontalMaxEnabled", &SmoothFollowCamera2D::horizontalMaxEnabled)
      .Field("horizontalMax", &SmoothFollowCamera2D::horizontalMax)
      .Field("horizontalMinEnabled", &SmoothFollowCamera2D::horizontalMinEnabled)
      .Field("horizontalMin", &SmoothFollowCamera2D::horizontalMin);
  // smoothSpeed is a share, not units per second: at 0.125, a target 8 units away draws the object
  // 1 unit nearer in the first step and 0.875 in the next. The pace therefore depends on the
  // physics step rate.
  TypeRegistry::Register<SmoothFollow>("SmoothFollow")
      .Field("target", &SmoothFollow::target)
      .Field("smoothSpeed", &SmoothFollow::smoothSpeed)
      .Field("offset", &SmoothFollow::offset);
  RegisterFades();
  // The wait before the menu is the constant kWait, so it cannot be set by name as SplashScreen's
  // splashScreenTime can.
  TypeRegistry::Register<Splash>("Splash").Method("OpenVantora", &Splash::OpenVantora);
  RegisterAppShellTypes();
}

}  // namespace grel
