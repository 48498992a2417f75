#pragma once
// A line of text near the bottom of the screen that tells the player what a share did on the
// desktop, over everything else, for a few seconds of real time (a paused game still sees it
// go). A new notice replaces the one on screen.
#include <string>

#include "platform/core/Behaviour.h"

namespace grel {

class ShareNotice : public Behaviour {
 public:
  static constexpr float kSeconds = 2.5f;
  static constexpr const char* kObjectName = "ShareNotice";

  // Puts `text` on screen in the current world; nothing when there is no world.
  static void Show(const std::string& text);

  void OnFrame() override;

 private:
  float shown_ = 0;  // unscaled seconds on screen
};

}  // namespace grel
