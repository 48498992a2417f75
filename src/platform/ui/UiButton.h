#pragma once
// A clickable element: a touch that begins on its rect belongs to the interface (the game never
// sees it), darkens the element's image while it is held over the button, and clicks when it is
// lifted inside the rect: the click sound plays, then onClick's listeners run. Lifting outside
// does nothing. A button that is not interactable (or is disabled) takes no touches at all.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Events.h"

namespace grel {

class UiButton : public Behaviour {
 public:
  static constexpr const char* kDefaultClickSound = "click";

  EventList<> onClick;
  bool interactable = true;
  float pressedShade = 0.75f;  // colour factor of the image while pressed
  bool playClickSound = true;
  std::shared_ptr<AudioClip> clickSound;  // none: the sound library's "click"
  float clickVolume = 1.0f;

  // Held by a touch that is over the button now.
  bool IsPressed() const { return pressed_; }
  // What a release inside does: the sound, then the listeners.
  void Click();
  void SetInteractable(bool value);

  void OnDisable() override { pressed_ = false; }

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace grel
