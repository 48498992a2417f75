#include "shell/ShellTypes.h"

#include "platform/data/FieldCodec.h"
#include "platform/ui/UiImage.h"
#include "shell/SmoothFollow.h"
#include "shell/ScreenFader.h"
#include "shell/SmoothFollowCamera2D.h"
#include "shell/Splash.h"
#include "shell/SplashScreen.h"

namespace grel {
namespace {

// The screen fader and the splash that leads through it.
void RegisterFades() {
  TypeRegistry::Register<ScreenFader>("ScreenFader")
      .Field("FadeImage", &ScreenFader::FadeImage)
      .Field("fadeSpeed", &ScreenFader::fadeSpeed)
      .Field("sceneStarted", &ScreenFader::sceneStarted)
      .Method("EndScene", &ScreenFader::EndScene);
  TypeRegistry::Register<SplashScreen>("SplashScreen")
      .Field("screenFader", &SplashScreen::screenFader)
      .Field("levelToLoad", &SplashScreen::levelToLoad)
      .Field("splashScreenTime", &SplashScreen::splashScreenTime)
      .Method("SplashScreenDone", &SplashScreen::SplashScreenDone);
}

}  // namespace

void RegisterShellTypes() {
  TypeRegistry::Register<SmoothFollowCamera2D>("SmoothFollowCamera2D")
      .Field("target", &SmoothFollowCamera2D::target)
      .Field("targetOffset", &SmoothFollowCamera2D::targetOffset)
      .Field("smoothTime", &SmoothFollowCamera2D::smoothTime)
      .Field("verticalMaxEnabled", &SmoothFollowCamera2D::verticalMaxEnabled)
      .Field("verticalMax", &SmoothFollowCamera2D::verticalMax)
      .Field("verticalMinEnabled", &SmoothFollowCamera2D::verticalMinEnabled)
      .Field("verticalMin", &SmoothFollowCamera2D::verticalMin)
      .Field("horizontalMaxEnabled", &SmoothFollowCamera2D::horizontalMaxEnabled)
      .Field("horizontalMax", &SmoothFollowCamera2D::horizontalMax)
      .Field("horizontalMinEnabled", &SmoothFollowCamera2D::horizontalMinEnabled)
      .Field("horizontalMin", &SmoothFollowCamera2D::horizontalMin);
  TypeRegistry::Register<SmoothFollow>("SmoothFollow")
      .Field("target", &SmoothFollow::target)
      .Field("smoothSpeed", &SmoothFollow::smoothSpeed)
      .Field("offset", &SmoothFollow::offset);
  RegisterFades();
  TypeRegistry::Register<Splash>("Splash").Method("OpenVantora", &Splash::OpenVantora);
}

}  // namespace grel
