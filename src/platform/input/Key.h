#pragma once
// The keys the game and the shell read. The arrows and WASD also turn into swipes and space
// into a tap (see SdlInput); they are reported as keys as well.
#include <string_view>

namespace grel {

enum class Key {
  Escape,  // also the Android back button and a game pad's B and Start
  Space,
  Enter,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  P,
  F11,
  Count
};

constexpr int kKeyCount = int(Key::Count);

// Lower-case names used in input recordings ("escape", "up", "f11").
const char* KeyName(Key key);
// False for an unknown name.
bool ParseKeyName(std::string_view name, Key& out);

}  // namespace grel
