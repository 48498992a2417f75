#pragma once
// The one pause panel of every mode: its pause button, Escape (a phone's back gesture) and a
// lost window focus open it; it holds the game (time scale 0), stops the music and silences
// the game's sounds, and offers resume, restart, home and settings. Only the player lets the
// game go on: a focus that comes back leaves the panel open.
//
// Put it in a mode's scene as a copy of Templates/Shell/PauseLayer, and bind onRestart to the
// mode's own restart where it has one (with none, the scene is loaded afresh, and whatever the
// mode kept across its scene loads ends first).
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

namespace grel {

class SceneObject;

class PauseMenu : public Behaviour {
 public:
  static constexpr const char* kHomeScene = "Home";

  Ref<SceneObject> panel;         // shown while paused
  Ref<SceneObject> settingsPanel; // shown over the game, instead of the panel, from Settings
  Ref<SceneObject> pauseButton;   // hidden while paused
  EventList<> onRestart;          // the mode's restart; none: the scene afresh, survivors ended
  // The mode's own end-of-run panels: while one is shown there is nothing to pause (the pause
  // button hides) and Escape goes home.
  std::vector<Ref<SceneObject>> endPanels;
  std::string homeScene = kHomeScene;

  void Pause();
  void Resume();
  void Restart();
  void GoHome();
  void OpenSettings();
  void CloseSettings();

  bool IsPaused() const { return paused_; }
  bool RunEnded() const;
  bool SettingsOpen() const;

  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  // Gives the game back its clock and its sound, the panel gone.
  void Release();

  bool paused_ = false;
  float timeScaleBefore_ = 1.0f;
};

}  // namespace grel
