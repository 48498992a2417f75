#pragma once
// A back end for the Android bridges that records every call instead of making it, one line per
// call: "showBannerAd(Ads, vemmessage, 5e1f...)", "share(subject, text)". Put in place for a test
// with ScopedRecordingAndroidBridge; the desktop back end comes back when it goes.
#include <memory>
#include <string>
#include <vector>

#include "android/AndroidBridge.h"

namespace grel::test {

class RecordingAndroidBridge : public AndroidBridge {
 public:
  void CallActivity(const std::string& method, const std::vector<std::string>& args) override {
    std::string line = method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
    calls.push_back(line + ")");
  }
  void ShareText(const std::string& subject, const std::string& text) override {
    calls.push_back("share(" + subject + ", " + text + ")");
  }
  std::vector<std::string> calls;
};

class ScopedRecordingAndroidBridge {
 public:
  ScopedRecordingAndroidBridge() {
    auto bridge = std::make_unique<RecordingAndroidBridge>();
    recorder_ = bridge.get();
    AndroidBridge::Use(std::move(bridge));
  }
  ~ScopedRecordingAndroidBridge() { AndroidBridge::Use(nullptr); }
  ScopedRecordingAndroidBridge(const ScopedRecordingAndroidBridge&) = delete;
  ScopedRecordingAndroidBridge& operator=(const ScopedRecordingAndroidBridge&) = delete;

  std::vector<std::string>& calls() { return recorder_->calls; }

 private:
  RecordingAndroidBridge* recorder_;
};

}  // namespace grel::test
