#include "shell/HomeScreen.h"

#include <algorithm>

#include "platform/audio/SoundGroups.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "shell/DailyRun.h"
#include "shell/GameSettings.h"
#include "shell/KeepStore.h"
#include "shell/ModeSurvivors.h"
#include "shell/MusicPlayer.h"
#include "shell/ScreenFader.h"
#include "shell/SettingsPanel.h"

namespace grel {

void HomeScreen::OnCreate() {
  // However the player got here, the game is not held any more.
  Time::SetTimeScale(1);
  SoundGroups::SetHeld(false);
  GameSettings::Apply();
  if (MusicPlayer::instance) MusicPlayer::instance->Hold(false);
  EndLeftovers();
  DailyRun::End();
  // What the last game earned (the purse, the records) is on disk once the player is home.
  KeepStore();
}

void HomeScreen::EndLeftovers() { ModeSurvivors::End(*GetWorld(), modeSurvivors); }

void HomeScreen::OnStart() {
  if (settingsPanel) settingsPanel->SetActive(false);
}

void HomeScreen::OnFrame() {
  if (!Input::KeyPressed(Key::Escape) || !settingsPanel || !settingsPanel->ActiveFlag()) return;
  auto* page = settingsPanel->GetComponent<SettingsPanel>();
  // Back() closes an open help page first; the settings page itself then waits for the next
  // Escape.
  if (!page || !page->Back()) HideSettings();
}

void HomeScreen::OpenScene(std::string sceneName) {
  // A second tap during the fade would otherwise change the name of the scene the fader is about
  // to load.
  if (IsLeaving()) return;
  World& world = *GetWorld();
  const auto& build = world.BuildScenes();
  if (!screenFader || std::find(build.begin(), build.end(), sceneName) == build.end()) {
    world.LoadScene(sceneName);  // refused by the engine when it is not in the build
    return;
  }
  // Copied before the next line moves sceneName away. Set only on this path, so a refused scene
  // leaves the other buttons working.
  leavingTo_ = sceneName;
  screenFader->EndScene(std::move(sceneName));
}

void HomeScreen::ShowSettings() {
  if (settingsPanel) settingsPanel->SetActive(true);
}

void HomeScreen::HideSettings() {
  if (settingsPanel) settingsPanel->SetActive(false);
}

}  // namespace grel
