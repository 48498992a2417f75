#pragma once
// What the race asks of the phone's side (an interstitial after a lost race, analytics when the
// menu opens, the share sheet, ad events coming back), answered the way the desktop does: a
// line in the log, and the shared text on the clipboard.
#include <string>

namespace grel {

class RaceBridges {
 public:
  static void RequestInterstitial(const std::string& objectName, const std::string& callbackMethod);
  static void StartAnalytics();
  // Returns false when the text could not be put on the clipboard.
  static bool ShareText(const std::string& subject, const std::string& text);
  static void AdEvent(const std::string& receiver, const std::string& message);
};

}  // namespace grel
