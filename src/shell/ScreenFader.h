#pragma once
// A full-screen image that fades: a scene that carries one opens with a fade from the image's
// colour to transparent (the image is hidden at its end), and EndScene closes the scene with a
// fade to black and then loads the named scene. One fade lasts fadeSpeed seconds of scaled time.
//
// Put the fader on an object other than its image's (or an ancestor of it): the opening fade
// hides the image's object, and hiding the fader's own object would stop a closing fade that is
// already under way.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grel {

class UiImage;

class ScreenFader : public Behaviour {
 public:
  Ref<UiImage> FadeImage;
  float fadeSpeed = 1.5f;      // seconds one fade takes
  bool sceneStarted = false;   // the opening fade has ended

  void OnStart() override;
  // Shows the image and fades it to opaque black; the scene `sceneName` is loaded when the fade
  // ends. A second call restarts nothing: both fades run, and the first to end loads the scene
  // last named.
  void EndScene(std::string sceneName);

  const std::string& LoadLevelName() const { return loadLevelName; }

 private:
  Routine Fade(Color targetColor);

  std::string loadLevelName;
};

}  // namespace grel
