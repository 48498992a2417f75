/*
 * Shows the stored settings in its controls and passes changes on to GameSettings. Refresh() runs
 * whenever the panel is enabled, so the page picks up values changed elsewhere and opens with the
 * help closed.
 */
#include "shell/SettingsPanel.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "shell/GameSettings.h"

namespace grel {

void SettingsPanel::OnEnable() { Refresh(); }

void SettingsPanel::Refresh() {
  // Set without notifying, so that merely showing a value does not reach the slider's listeners
  // and store it again.
  if (musicSlider) musicSlider->SetValueWithoutNotify(GameSettings::MusicVolume());
  if (effectsSlider) effectsSlider->SetValueWithoutNotify(GameSettings::EffectsVolume());
  if (motionLabel) motionLabel->SetText(GameSettings::ReducedMotion() ? kMotionOn : kMotionOff);
  if (helpPage) helpPage->SetActive(false);
}

bool SettingsPanel::Back() {
  // False tells the caller that no help page was open, so HomeScreen and PauseMenu then close the
  // settings page themselves.
  if (!helpPage || !helpPage->ActiveFlag()) return false;
  HideHelp();
  return true;
}

void SettingsPanel::SetMusicVolume(float volume) { GameSettings::SetMusicVolume(volume); }

void SettingsPanel::SetEffectsVolume(float volume) { GameSettings::SetEffectsVolume(volume); }

void SettingsPanel::ToggleReducedMotion() {
  GameSettings::SetReducedMotion(!GameSettings::ReducedMotion());
  Refresh();
}

void SettingsPanel::ShowHelp() {
  if (helpPage) helpPage->SetActive(true);
}

void SettingsPanel::HideHelp() {
  if (helpPage) helpPage->SetActive(false);
}

void SettingsPanel::Close() {
  HideHelp();
  onClose.Invoke();
}

}  // namespace grel
