#pragma once
// The home screen: every game one tap away (ModeButton), the settings page, and a fade in when
// it opens and out towards the chosen scene. A scene that is not in the build is refused by the
// engine and the home screen stays as it was.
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
class UiImage;

class HomeScreen : public Behaviour {
 public:
  Ref<UiImage> fadeImage;         // full-screen, black
  float fadeSeconds = 0.6f;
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
  void Fade(float to);

  std::string leavingTo_;
};

}  // namespace grel
