#pragma once
// Lets a tap (a click, Space, Enter or Escape) skip a splash: the scene after it is loaded at
// once, without waiting for the splash's time or its closing fade.
#include <string>

#include "platform/core/Behaviour.h"

namespace grel {

class SplashSkip : public Behaviour {
 public:
  std::string sceneName;  // the scene after the splash

  void OnFrame() override;

 private:
  bool skipped_ = false;
};

}  // namespace grel
