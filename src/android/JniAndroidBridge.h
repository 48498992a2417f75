#pragma once
// The phone's back end: every call crosses to the host activity through the engine's Java
// bridge. A Java exception is logged by the bridge and ends the operation there.
#include "android/AndroidBridge.h"

namespace grel {

class JniAndroidBridge : public AndroidBridge {
 public:
  // Reads the player class's static field "currentActivity" and calls `method` on it.
  void CallActivity(const std::string& method, const std::vector<std::string>& args) override;
  // A send intent with the subject and text, in a chooser titled "Share Via", started from the
  // host activity.
  void ShareText(const std::string& subject, const std::string& text) override;
};

}  // namespace grel
