#pragma once
// The publisher's identifiers for the Android side (ad and analytics accounts) and the web link
// that the menu shares, read once at start-up from the XML record "XML/androidSettings" (the
// format is in AndroidSettingsContainer.h). Empty until then, and also afterwards if that record
// is missing or broken (the error is in the log).
#include <string>
#include <vector>

namespace grel {

class AndroidSettings {
 public:
  static inline std::string adAppId;                  // ad application identifier
  static inline std::string adAppKey;                 // ad application key
  static inline std::string interstitialPlacementId;  // in the interstitial entry "chaping:<id>:b"
  static inline std::string fullScreenPlacementId;    // in the full-screen entry "quanping:<id>"
  static inline std::string bannerPlacementId;        // sent with every banner request
  static inline std::string analyticsAppId;           // tdinit, argument 1
  static inline std::string analyticsChannel;         // tdinit, argument 2
  static inline std::string shareLink;                // the web link to the game that the menu shares

  static constexpr const char* kResourcePath = "XML/androidSettings";

  // The four arguments of initToutiao, in order: application identifier, application key,
  // interstitial entry, full-screen entry.
  static std::vector<std::string> InitSettings();

  // Only the application start-up calls this, once, before the first scene. On failure the
  // settings are left as they were and the error is logged.
  static void AndroidSettingsLoad();
  // Back to empty, so that each test starts as the application does.
  static void ResetForTest();
};

}  // namespace grel
