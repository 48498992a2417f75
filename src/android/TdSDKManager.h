#pragma once
// The analytics bridge: initialises the analytics plugin of the Android side by calling "tdinit"
// on the host activity (on the desktop, an information line in the log and nothing else).
// The race's menu calls it each time it is created:
//
//   TdSDKManager::Instance().tdinit(AndroidSettings::analyticsAppId, AndroidSettings::analyticsChannel);
//
// Main thread only.
#include <string>
#include <vector>

namespace grel {

class TdSDKManager {
 public:
  // The single instance, made on first use and kept for the life of the process.
  static TdSDKManager& Instance();

  void tdinit(const std::string& appID, const std::string& QuDao);
  // Calls `methodName` on the host activity with `args`; no result.
  void androidContextCall(const std::string& methodName, const std::vector<std::string>& args);

 private:
  TdSDKManager() = default;
  static inline TdSDKManager* _instance = nullptr;
};

}  // namespace grel
