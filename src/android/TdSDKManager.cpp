/*
 * Forwards calls by method name to the back end current at that moment and keeps no reference to
 * it.
 */
#include "android/TdSDKManager.h"

#include "android/AndroidBridge.h"

namespace grel {

TdSDKManager& TdSDKManager::Instance() {
  // A plain check without a lock, which holds only on one thread.
  if (!_instance) _instance = new TdSDKManager();
  return *_instance;
}

// The arguments go by position, appID first and QuDao second.
void TdSDKManager::tdinit(const std::string& appID, const std::string& QuDao) {
  androidContextCall("tdinit", {appID, QuDao});
}

void TdSDKManager::androidContextCall(const std::string& methodName, const std::vector<std::string>& args) {
  AndroidBridge::Current().CallActivity(methodName, args);
}

}  // namespace grel
