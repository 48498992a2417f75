/*
 * Holds and releases a mode's game around its pause panel. Pause() and Release() are a pair that
 * switch the clock, the sound groups and the music together, with paused_ recording which state is
 * in force; resuming, restarting, going home and destruction while paused go through Release().
 * OnFrame() takes the cases in order: a finished run, lost focus, then Escape, which closes the
 * innermost open page before it resumes the game.
 */
#include "shell/PauseMenu.h"

#include "platform/audio/SoundGroups.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "shell/KeepStore.h"
#include "platform/input/Input.h"
#include "shell/ModeSurvivors.h"
#include "shell/MusicPlayer.h"
#include "shell/SettingsPanel.h"

namespace grel {

namespace {
void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

bool PauseMenu::SettingsOpen() const { return settingsPanel && settingsPanel->ActiveFlag(); }

void PauseMenu::OnStart() {
  Show(panel, false);
  Show(settingsPanel, false);
  Show(pauseButton, true);
}

bool PauseMenu::RunEnded() const {
  for (const auto& p : endPanels)
    if (p && p->ActiveInTree()) return true;
  return false;
}

void PauseMenu::OnFrame() {
  // A pause in force comes first: Escape then still works the panels, even if an end panel is
  // showing.
  if (!paused_ && RunEnded()) {
    Show(pauseButton, false);
    if (Input::KeyPressed(Key::Escape)) GoHome();
    return;
  }
  if (Input::FocusLost()) {
    Pause();
    return;
  }
  if (!Input::KeyPressed(Key::Escape)) return;
  if (SettingsOpen()) {
    auto* page = settingsPanel->GetComponent<SettingsPanel>();
    if (!page || !page->Back()) CloseSettings();
  } else if (paused_) Resume();
  else Pause();
}

void PauseMenu::Pause() {
  // A second pass would read the scale as 0 and overwrite the remembered one.
  if (paused_) return;
  paused_ = true;
  const float scale = Time::TimeScale();
  // A remembered 0 would leave the game frozen after resuming, so 1 takes its place; slow motion
  // at 0.5 comes back as 0.5.
  timeScaleBefore_ = scale > 0 ? scale : 1.0f;
  Time::SetTimeScale(0);
  SoundGroups::SetHeld(true);
  if (MusicPlayer::instance) MusicPlayer::instance->Hold(true);
  Show(panel, true);
  Show(pauseButton, false);
  // A phone may end a paused app without asking: what was won so far is kept.
  KeepStore();
}

void PauseMenu::Release() {
  Time::SetTimeScale(timeScaleBefore_);
  SoundGroups::SetHeld(false);
  if (MusicPlayer::instance) MusicPlayer::instance->Hold(false);
  paused_ = false;
}

void PauseMenu::Resume() {
  if (!paused_) return;
  Release();
  Show(panel, false);
  Show(settingsPanel, false);
  Show(pauseButton, true);
}

void PauseMenu::Restart() {
  Resume();
  // Resume() brings back the earlier scale, such as 0.5, and does nothing when not paused; the new
  // run starts at 1 either way.
  Time::SetTimeScale(1);
  if (onRestart.ListenerCount() > 0) {
    onRestart.Invoke();
    return;
  }
  // A fresh start: what the mode kept alive across its scene loads goes too.
  ModeSurvivors::End(*GetWorld());
  GetWorld()->LoadScene(GetWorld()->ActiveSceneName());
}

void PauseMenu::GoHome() {
  Resume();
  Time::SetTimeScale(1);
  GetWorld()->LoadScene(homeScene);
}

void PauseMenu::OpenSettings() {
  // Must come before the panel is hidden, because Pause() shows it.
  if (!paused_) Pause();
  Show(panel, false);
  Show(settingsPanel, true);
}

void PauseMenu::CloseSettings() {
  Show(settingsPanel, false);
  Show(panel, paused_);
}

void PauseMenu::OnDestroyed() {
  // Leaving the scene while paused (however it happens) must not leave the next one frozen.
  if (paused_) {
    Release();
    // Overrides the scale Release() has just restored, which belonged to the scene being left.
    Time::SetTimeScale(1);
  }
}

}  // namespace grel
