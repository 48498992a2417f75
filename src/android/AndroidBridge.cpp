/*
 * Keeps the one back end in a function-local slot that the static functions share: Current() reads
 * it, filling it with the desktop one when empty, while the other two replace it and so destroy
 * the previous back end.
 */
#include "android/AndroidBridge.h"

#include "android/DesktopAndroidBridge.h"
#include "android/JniAndroidBridge.h"
#include "platform/core/Log.h"
#include "platform/java/Java.h"

namespace grel {
namespace {
std::unique_ptr<AndroidBridge>& Slot() {
  static std::unique_ptr<AndroidBridge> bridge;
  return bridge;
}
}  // namespace

// A later change of back end ends the life of the returned object, so fetch it for each call
// instead of keeping the reference.
AndroidBridge& AndroidBridge::Current() {
  auto& bridge = Slot();
  if (!bridge) bridge = std::make_unique<DesktopAndroidBridge>();
  return *bridge;
}

void AndroidBridge::ChooseAtStartUp() {
  if (Java::IsAvailable()) {
    Slot() = std::make_unique<JniAndroidBridge>();
    Log::Info("Android bridges: calls go to the host activity through the Java VM");
  } else {
    Slot() = std::make_unique<DesktopAndroidBridge>();
    Log::Info("Android bridges: no Java VM; ad and analytics calls are logged, sharing copies to the clipboard");
  }
}

void AndroidBridge::Use(std::unique_ptr<AndroidBridge> bridge) { Slot() = std::move(bridge); }

}  // namespace grel
