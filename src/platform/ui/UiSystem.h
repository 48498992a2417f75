#pragma once
// Routes touches to the interface. While a UiSystem exists, the input's pointer filter asks the
// current world's interface whether a touch that begins at a pixel lands on an element that
// takes touches (an interactable button or slider, or an image that blocks touches); such a
// touch is hidden from the game for its whole life. In its read-input phase (add it to the world
// right after the input system) it drives buttons and sliders from those claimed touches.
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/input/Touch.h"

namespace grel {

class UiSystem : public WorldSystem {
 public:
  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void ReadInput(World& world) override;

  // What a touch beginning at the pixel (origin bottom-left) lands on: the topmost element that
  // takes touches. `element` is its button or slider, or null for a blocking image.
  struct Hit {
    bool claimed = false;
    Behaviour* element = nullptr;
  };
  static Hit HitTest(const World& world, Vec2 pixel);

  // Touches currently held on an element (blocking images included).
  int ActivePressCount() const { return int(presses_.size()); }

 private:
  struct Press {
    int finger;
    Ref<Behaviour> element;  // null: the touch landed on a blocking image
  };
  void Begin(int finger, Vec2 pixel, const World& world);
  // False once the press is over.
  bool Follow(Press& press, TouchPhase phase, Vec2 pixel);
  static void Release(Press& press);

  std::vector<Press> presses_;
};

}  // namespace grel
