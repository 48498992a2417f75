#pragma once
// The settings page, the same on the home screen and in the pause panel: a music and an effects
// slider, the reduced-motion switch and the help page with the desktop controls. Every change
// is stored at once (GameSettings).
#include "platform/core/Behaviour.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

namespace grel {

class SceneObject;
class UiSlider;
class UiText;

class SettingsPanel : public Behaviour {
 public:
  static constexpr const char* kMotionOn = "Reduced motion: on";
  static constexpr const char* kMotionOff = "Reduced motion: off";

  Ref<UiSlider> musicSlider;
  Ref<UiSlider> effectsSlider;
  Ref<UiText> motionLabel;
  Ref<SceneObject> helpPage;
  EventList<> onClose;  // the Back button

  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  void ToggleReducedMotion();
  void ShowHelp();
  void HideHelp();
  void Close();

  // What Escape does on this page, asked by its owner: true when it closed the help page,
  // false when the owner should close the settings.
  bool Back();

  // Shows the stored values (each time the page opens).
  void Refresh();
  void OnEnable() override;
};

}  // namespace grel
