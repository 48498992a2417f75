#include "shell/ScreenFader.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/UiImage.h"

namespace grel {

void ScreenFader::OnStart() {
  if (FadeImage && GetTransform().IsChildOf(FadeImage->GetTransform()))
    Log::Warning("ScreenFader \"" + GetSceneObject().Name() +
                 "\" sits on its own FadeImage: hiding the image stops its fades");
  StartRoutine(Fade({0, 0, 0, 0}));
}

void ScreenFader::EndScene(std::string sceneName) {
  if (FadeImage) FadeImage->GetSceneObject().SetActive(true);
  loadLevelName = std::move(sceneName);
  StartRoutine(Fade({0, 0, 0, 1}));
}

Routine ScreenFader::Fade(Color targetColor) {
  const Color start = FadeImage ? FadeImage->color : Color{0, 0, 0, 0};
  float t = 0;
  for (;;) {
    if (FadeImage) FadeImage->color = math::Lerp(start, targetColor, t);
    co_await NextFrame();
    // A fade of no length ends on its first frame rather than dividing by zero.
    t += fadeSpeed > 0 ? Time::FrameTime() / fadeSpeed : 1.0f;
    if (t >= 1) break;
  }
  // The last colour shown is the one before t reached 1: the scene change or the hiding follows.
  if (sceneStarted) {
    GetWorld()->LoadScene(loadLevelName);
  } else {
    if (FadeImage) FadeImage->GetSceneObject().SetActive(false);
    sceneStarted = true;
  }
}

}  // namespace grel
