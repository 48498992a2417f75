#pragma once
// What the player is doing in the current frame: touches, the primary pointer and keys.
// The state is built once per frame in the world's read-input phase by the current world's
// InputSystem; with no world or no input system every query answers "nothing".
//
// Positions are pixels with the origin at the bottom-left corner of the screen.
// The mouse is a touch (finger 0) while its left button is down, so game code reads touches
// only. The primary pointer is held while any touch the game sees is down: lifting one of
// two fingers does not release it.
//
// Inside a physics step, PointerPressed/Up and KeyPressed/Up mean "since the previous step"
// (as frame time means the step there), so a step hook sees each press and release exactly
// once whether its frame ran no step or several.
#include <functional>

#include "platform/core/Math.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace grel {

class InputSystem;

class Input {
 public:
  // ---- touches the game sees (those claimed by the pointer filter are left out) ----
  static int TouchCount();
  // The index-th touch, oldest first. Out of range: an empty touch (fingerId -1, Canceled).
  static Touch TouchAt(int index);

  // ---- the primary pointer ----
  static bool PointerHeld();
  static bool PointerPressed();  // went down this frame
  static bool PointerReleased();    // released or canceled this frame
  // The oldest touch that is down; after a release, where it was released.
  static Vec2 PointerPosition();

  // ---- keys ----
  static bool KeyHeld(Key key);      // held
  static bool KeyPressed(Key key);  // went down this frame
  static bool KeyReleased(Key key);    // went up this frame

  // ---- the window's focus: lost or got back this frame ----
  static bool FocusLost();
  static bool FocusGained();

  // ---- touches claimed by the interface (hidden from everything above) ----
  static int ClaimedTouchCount();
  static Touch ClaimedTouchAt(int index);

  // ---- settings ----
  // The screen in pixels; back ends flip y and place synthetic swipes with it. The
  // application keeps it in sync with the window. Default 1280 x 720; non-positive sizes are
  // refused with a warning.
  static void SetScreenSize(int width, int height);
  static int ScreenWidth();
  static int ScreenHeight();
  // Asked once where each pointed touch begins (not for touches made from keys); when it
  // answers true the touch belongs to the interface for its whole life. Empty: none claimed.
  static void SetPointerFilter(std::function<bool(Vec2 pixelPos)> filter);
  static bool ClaimsPointer(Vec2 pixelPos);

 private:
  static const InputSystem* Current();
};

}  // namespace grel
