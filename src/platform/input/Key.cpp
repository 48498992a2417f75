/*
 * Maps keys to the names used in recordings and back through one table. KeyName indexes it by enum
 * value, so its order is checked at compile time, while ParseKeyName searches it.
 */
#include "platform/input/Key.h"

#include <array>

namespace grel {
namespace {

struct KeyEntry {
  Key key;
  const char* name;
};

// In enum order, so a key's entry is at its own index.
constexpr std::array<KeyEntry, kKeyCount> kKeys{{
    {Key::Escape, "escape"},
    {Key::Space, "space"},
    {Key::Enter, "enter"},
    {Key::Backspace, "backspace"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::W, "w"},
    {Key::A, "a"},
    {Key::S, "s"},
    {Key::D, "d"},
    {Key::P, "p"},
    {Key::F11, "f11"},
}};

constexpr bool InEnumOrder() {
  for (int i = 0; i < kKeyCount; ++i)
    if (int(kKeys[std::size_t(i)].key) != i) return false;
  return true;
}
static_assert(InEnumOrder(), "the key table must list the keys in enum order");

}  // namespace

const char* KeyName(Key key) {
  const int i = int(key);
  // Key::Count and other values outside the table give "?".
  return i >= 0 && i < kKeyCount ? kKeys[std::size_t(i)].name : "?";
}

bool ParseKeyName(std::string_view name, Key& out) {
  // The match is exact, so "Escape" is not found; out is left untouched on failure.
  for (const KeyEntry& e : kKeys)
    if (name == e.name) {
      out = e.key;
      return true;
    }
  return false;
}

}  // namespace grel
