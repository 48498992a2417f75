#pragma once
// A splash: it stands for splashScreenTime seconds of scaled time (its fader fading it in
// meanwhile), then asks the fader to close the scene towards levelToLoad.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace grel {

class ScreenFader;

class SplashScreen : public Behaviour {
 public:
  Ref<ScreenFader> screenFader;
  std::string levelToLoad;        // the scene after the splash
  float splashScreenTime = 2.0f;  // seconds before the closing fade begins

  void OnStart() override;
  // Scheduled by name ("SplashScreenDone").
  void SplashScreenDone();

 private:
  bool pageSplash_ = false;  // the browser page's first splash (SplashScreen.cpp)
};

}  // namespace grel
