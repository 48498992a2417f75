#pragma once
// Keeps a mode's best result in the persistent store for the home screen, read from the label
// where the mode shows it (the endless mode's distance, the level mode's level): whenever the
// number shown there beats the stored one it is stored, and written to disk when the scene
// ends, the game pauses or the window loses its focus. While today's challenge is played in the
// scene (DailyRun), the number goes to today's best instead.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace grel {

class UiText;

class BestResult : public Behaviour {
 public:
  std::string key;     // e.g. "BestDistance"
  Ref<UiText> source;  // the label that shows the result

  // The last whole number in the text (digits only, no sign), or -1 when there is none.
  static int NumberIn(const std::string& text);

  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  void Keep();
  bool unsaved_ = false;
  int offered_ = -1;  // the last number offered as today's best
};

}  // namespace grel
