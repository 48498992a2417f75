#pragma once
// The home screen: every game one tap away (ModeButton), the settings page, and its screen
// fader's fade in when it opens and out towards the chosen scene. A scene that is not in the
// build is refused by the engine and the home screen stays as it was, with no fade.
//
// Coming home also ends what a mode left running across scenes (the level mode keeps its game
// alive from level to level): the kept objects that carry a component of a type named in
// `modeSurvivors`.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "shell/ModeSurvivors.h"

namespace grel {

class SceneObject;
class ScreenFader;

class HomeScreen : public Behaviour {
 public:
  Ref<ScreenFader> screenFader;   // none: scenes load at once
  Ref<SceneObject> settingsPanel;
  std::vector<std::string> modeSurvivors = ModeSurvivors::Kinds();

  // Fades out and loads the scene; refused at once (no fade) when the build has no such scene.
  void OpenScene(std::string sceneName);
  void ShowSettings();
  void HideSettings();

  bool IsLeaving() const { return !leavingTo_.empty(); }

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void EndLeftovers();

  std::string leavingTo_;
};

}  // namespace grel
