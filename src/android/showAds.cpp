#include "android/showAds.h"

#include "android/AdEvents.h"
#include "android/AdSDKManager.h"
#include "android/AndroidSettings.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"

namespace grel {

void showAds::OnCreate() { RegisterFirstInstance(*this, showads, true); }

// A duplicate is destroyed in OnCreate but lives to the end of its frame: it must not ask for ads.
void showAds::OnStart() {
  if (!IsTheInstance()) return;
  AdSDKManager::Instance().initToutiao(AndroidSettings::InitSettings());
}

void showAds::OnFrame() {
  if (!IsTheInstance()) return;
  timer1 += Time::FrameTime();
  timer2 += Time::FrameTime();
  const std::string& name = GetSceneObject().Name();
  if (timer1 > timeToShowAds1) {
    timer1 = 0;
    Log::Error("………………………横幅广告自动刷新……………………………0");
    AdSDKManager::Instance().showBannerAd(name, callbackMethod, AndroidSettings::bannerPlacementId);
  }
  if (timer2 > timeToShowAds2) {
    timer2 = 0;
    Log::Error("………………………全屏视频广告调用……………………………0");
    AdSDKManager::Instance().showInterstitialRAd(name, callbackMethod);
  }
}

void showAds::vemmessage(std::string str) { AdEvents::Report(str); }

}  // namespace grel
