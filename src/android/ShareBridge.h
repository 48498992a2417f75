#pragma once
// Sharing a text through the phone's share sheet. On Android: a send intent of type "text/plain"
// with `subject` as its subject and `text` as its text, wrapped in the system chooser titled
// "Share Via" and started from the host activity; a Java exception ends the share there (it is
// logged). On the desktop: both are copied to the clipboard and a notice on screen says so.
//
// The menu's share routine waits for the end of the frame, then calls it:
//
//   Routine MenuManager::ShareAndroidText() {
//     co_await EndOfFrame();
//     ShareBridge::Share(ShareText, ShareLink);
//   }
//
// Main thread only.
#include <string>

namespace grel {

class ShareBridge {
 public:
  static void Share(const std::string& subject, const std::string& text);
};

}  // namespace grel
