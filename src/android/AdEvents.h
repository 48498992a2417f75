#pragma once
// The ad events the Android side reports through the callback method "vemmessage": one string
// that holds an event code. Codes are tried in table order and matched as substrings, so the
// first code of the table found in the string decides; a string with none is ignored.
// Every vemmessage handler (showAds, the race's GameManager and MenuManager) is the same:
//
//   void GameManager::vemmessage(std::string str) { AdEvents::Report(str); }
//
// registered with .Method("vemmessage", &GameManager::vemmessage).
#include <span>
#include <string_view>

namespace grel {

struct AdEvent {
  std::string_view code;         // "10001"
  std::string_view description;  // "banner loaded"
};

class AdEvents {
 public:
  // Every event, in matching order.
  static std::span<const AdEvent> Table();
  // The first event of the table whose code `message` contains, or null.
  static const AdEvent* Find(std::string_view message);
  // Writes one error-level line naming the event and quoting `message`; nothing when no code is
  // found. Changes nothing in the game.
  static void Report(std::string_view message);
};

}  // namespace grel
