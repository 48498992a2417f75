#include "shell/SplashScreen.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#endif

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "shell/ScreenFader.h"

namespace grel {

#ifdef __EMSCRIPTEN__
namespace {
// In a browser the page's loading screen stands before the first splash. That splash counts its
// time from the page's start, so that the player does not wait through both, and closes in half
// the fade: the home screen comes within 3 s of opening the page, the splash still seen.
bool pageSplashStarted = false;
constexpr float kLeastPageSplash = 0.5f;
}  // namespace
#endif

void SplashScreen::OnStart() {
  float wait = splashScreenTime;
#ifdef __EMSCRIPTEN__
  if (!pageSplashStarted) {
    pageSplashStarted = true;
    pageSplash_ = true;
    const float pageOpen = float(emscripten_get_now() / 1000.0);  // seconds since the page's start
    wait = std::max(kLeastPageSplash, splashScreenTime - pageOpen);
  }
#endif
  ScheduleCall("SplashScreenDone", wait);
}

void SplashScreen::SplashScreenDone() {
  if (screenFader) {
    if (pageSplash_) screenFader->fadeSpeed *= 0.5f;
    screenFader->EndScene(levelToLoad);
    return;
  }
  // Without a fader the splash would stand for ever: go on without the fade.
  Log::Warning("SplashScreen \"" + GetSceneObject().Name() + "\" has no screenFader; loading \"" + levelToLoad +
               "\" without a fade");
  GetWorld()->LoadScene(levelToLoad);
}

}  // namespace grel
