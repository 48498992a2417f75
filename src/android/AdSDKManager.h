#pragma once
// The ad bridge: each ad request becomes a call of the Java method of the same name on the host
// activity, with string arguments in the order below (on the desktop, an information line in the
// log and nothing else). Nothing comes back to the caller: the Android side reports what became
// of an ad by calling the named callback method on the named scene object (see AdEvents.h).
//
//   AdSDKManager::Instance().showInterstitialAdb(GetSceneObject().Name(), showAds::callbackMethod);
//
// Main thread only.
#include <string>
#include <vector>

#include "platform/java/JavaRef.h"

namespace grel {

class AdSDKManager {
 public:
  // The single instance, made on first use and kept for the life of the process.
  static AdSDKManager& Instance();

  // Each element of `settings` is one argument: application identifier, application key,
  // interstitial entry, full-screen entry (AndroidSettings::InitSettings()).
  void initToutiao(const std::vector<std::string>& settings);
  void showBannerAd(const std::string& objectName, const std::string& callbackMethod,
                    const std::string& bannerPlacementId);
  void showInterstitialAd(const std::string& objectName, const std::string& callbackMethod);
  void showInterstitialRAd(const std::string& objectName, const std::string& callbackMethod);
  void showRewardVideoAd(const std::string& objectName, const std::string& callbackMethod);
  void showInterstitialAdb(const std::string& objectName, const std::string& callbackMethod);
  void showInterstitialRAdb(const std::string& objectName, const std::string& callbackMethod);
  void showRewardVideoAdb(const std::string& objectName, const std::string& callbackMethod);

  // The one place that crosses to Java: calls `methodName` on the host activity with `args`.
  void androidContextCall(const std::string& methodName, const std::vector<std::string>& args);

  // A Java String[] holding `values`, made through java.lang.reflect.Array; empty when there is
  // no Java VM or a Java call failed (the failure is in the log).
  static JavaRef ToJavaStringArray(const std::vector<std::string>& values);

 private:
  AdSDKManager() = default;
  static inline AdSDKManager* _instance = nullptr;
};

}  // namespace grel
