#pragma once
// One raw happening from a back end, before the frame's state is built from it. Positions are
// pixels with the origin bottom-left (back ends convert), so recordings need no flip.
#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace grel {

struct InputEvent {
  // FocusLost and FocusGained: the window (the app, on a phone) lost or got back the player's
  // attention; kept in recordings so a replay pauses where the session did.
  enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, FocusLost, FocusGained };

  Kind kind = Kind::TouchDown;
  int fingerId = 0;
  Vec2 position{0.0f, 0.0f};  // touch events only
  Key key = Key::Escape;      // key events only
  // Made from a key or a game pad rather than pointed: never claimed by the pointer filter,
  // since nothing on screen was aimed at.
  bool synthetic = false;

  bool IsTouch() const { return kind <= Kind::TouchCancel; }
  bool IsKey() const { return kind == Kind::KeyDown || kind == Kind::KeyUp; }
  bool IsFocus() const { return kind == Kind::FocusLost || kind == Kind::FocusGained; }
  bool operator==(const InputEvent&) const = default;

  static InputEvent Down(int finger, Vec2 at, bool synthetic = false) {
    return {Kind::TouchDown, finger, at, Key::Escape, synthetic};
  }
  static InputEvent Move(int finger, Vec2 at, bool synthetic = false) {
    return {Kind::TouchMove, finger, at, Key::Escape, synthetic};
  }
  static InputEvent Up(int finger, Vec2 at, bool synthetic = false) {
    return {Kind::TouchUp, finger, at, Key::Escape, synthetic};
  }
  static InputEvent Cancel(int finger, bool synthetic = false) {
    return {Kind::TouchCancel, finger, Vec2(0.0f), Key::Escape, synthetic};
  }
  static InputEvent Pressed(Key key) { return {Kind::KeyDown, 0, Vec2(0.0f), key, false}; }
  static InputEvent Released(Key key) { return {Kind::KeyUp, 0, Vec2(0.0f), key, false}; }
  static InputEvent Focus(bool gained) {
    return {gained ? Kind::FocusGained : Kind::FocusLost, 0, Vec2(0.0f), Key::Escape, false};
  }
};

}  // namespace grel
