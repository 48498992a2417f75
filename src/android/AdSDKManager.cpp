/*
 * Forwards ad requests to the Android activity by method name. Each public request packs its
 * strings into a list and hands it to androidContextCall, which passes it to the current
 * AndroidBridge. ToJavaStringArray is separate from that path: it builds a Java String array
 * through the Java layer, and the request methods do not call it.
 */
#include "android/AdSDKManager.h"

#include "android/AndroidBridge.h"
#include "platform/java/Java.h"

namespace grel {

AdSDKManager& AdSDKManager::Instance() {
  // Created on the first call and then reused; nothing in this file deletes it.
  if (!_instance) _instance = new AdSDKManager();
  return *_instance;
}

void AdSDKManager::initToutiao(const std::vector<std::string>& settings) { androidContextCall("initToutiao", settings); }

void AdSDKManager::showBannerAd(const std::string& objectName, const std::string& callbackMethod,
                                const std::string& bannerPlacementId) {
  // The activity receives a plain list, so the order of these three strings carries their meaning.
  androidContextCall("showBannerAd", {objectName, callbackMethod, bannerPlacementId});
}

void AdSDKManager::showInterstitialAd(const std::string& objectName, const std::string& callbackMethod) {
  androidContextCall("showInterstitialAd", {objectName, callbackMethod});
}

void AdSDKManager::showInterstitialRAd(const std::string& objectName, const std::string& callbackMethod) {
  androidContextCall("showInterstitialRAd", {objectName, callbackMethod});
}

void AdSDKManager::showRewardVideoAd(const std::string& objectName, const std::string& callbackMethod) {
  androidContextCall("showRewardVideoAd", {objectName, callbackMethod});
}

void AdSDKManager::showInterstitialAdb(const std::string& objectName, const std::string& callbackMethod) {
  androidContextCall("showInterstitialAdb", {objectName, callbackMethod});
}

void AdSDKManager::showInterstitialRAdb(const std::string& objectName, const std::string& callbackMethod) {
  androidContextCall("showInterstitialRAdb", {objectName, callbackMethod});
}

void AdSDKManager::showRewardVideoAdb(const std::string& objectName, const std::string& callbackMethod) {
  androidContextCall("showRewardVideoAdb", {objectName, callbackMethod});
}

void AdSDKManager::androidContextCall(const std::string& methodName, const std::vector<std::string>& args) {
  // The bridge is fetched anew on each call, not kept in this object.
  AndroidBridge::Current().CallActivity(methodName, args);
}

// Builds the array by reflection, and any failed step returns an empty reference instead of a
// partly filled array. An empty list gives an array of length zero.
JavaRef AdSDKManager::ToJavaStringArray(const std::vector<std::string>& values) {
  if (!Java::IsAvailable()) return {};
  JavaRef arrayClass = Java::FindClass("java/lang/reflect/Array");
  JavaRef stringClass = Java::FindClass("java/lang/String");
  if (!arrayClass || !stringClass) return {};
  // Array.newInstance is declared to return Object, so the signature must say Object although the
  // result is a String array.
  std::optional<JavaRef> array = Java::CallStaticObject(
      arrayClass, "newInstance",
      {JavaArg::Object(stringClass, "Ljava/lang/Class;"), JavaArg::Int(int(values.size()))}, "Ljava/lang/Object;");
  // Tests both the optional and the reference inside it.
  if (!array || !*array) return {};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A new java.lang.String from the text, as the String(String) constructor makes it.
    JavaRef text = Java::NewString(values[i]);
    if (!text) return {};
    JavaRef copy = Java::NewObject(stringClass, {JavaArg::Object(text, "Ljava/lang/String;")});
    if (!copy) return {};
    if (!Java::CallStaticVoid(arrayClass, "set",
                              {JavaArg::Object(*array, "Ljava/lang/Object;"), JavaArg::Int(int(i)),
                               JavaArg::Object(copy, "Ljava/lang/Object;")}))
      return {};
  }
  // Without the move, dereferencing the optional would copy the reference.
  return std::move(*array);
}

}  // namespace grel
