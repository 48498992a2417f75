#pragma once
// The desktop's back end, where no Java VM runs: ad and analytics calls are written to the log
// at information level and do nothing else; a share copies the subject and the text to the
// clipboard and a notice on screen says so (or says that it could not).
#include "android/AndroidBridge.h"

namespace grel {

class DesktopAndroidBridge : public AndroidBridge {
 public:
  static constexpr const char* kCopiedNotice = "Link copied to the clipboard";
  static constexpr const char* kNotCopiedNotice = "The link could not be copied to the clipboard";

  void CallActivity(const std::string& method, const std::vector<std::string>& args) override;
  void ShareText(const std::string& subject, const std::string& text) override;

  // What a share puts on the clipboard: the subject, then the text, a space between.
  static std::string ClipboardText(const std::string& subject, const std::string& text);
};

}  // namespace grel
