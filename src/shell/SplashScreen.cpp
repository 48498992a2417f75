#include "shell/SplashScreen.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "shell/ScreenFader.h"

namespace grel {

void SplashScreen::OnStart() { ScheduleCall("SplashScreenDone", splashScreenTime); }

void SplashScreen::SplashScreenDone() {
  if (screenFader) {
    screenFader->EndScene(levelToLoad);
    return;
  }
  // Without a fader the splash would stand for ever: go on without the fade.
  Log::Warning("SplashScreen \"" + GetSceneObject().Name() + "\" has no screenFader; loading \"" + levelToLoad +
               "\" without a fade");
  GetWorld()->LoadScene(levelToLoad);
}

}  // namespace grel
