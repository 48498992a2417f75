#pragma once
// Where the Android bridges' calls go: to the host activity through the Java VM on a phone; to
// the log and the clipboard on the desktop, where there is no Java VM. The choice is made once,
// at start-up (ChooseAtStartUp); until then, and whenever no VM is installed, it is the desktop.
#include <memory>
#include <string>
#include <vector>

namespace grel {

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  // Calls the instance method `method` of the host activity with string arguments; no result.
  virtual void CallActivity(const std::string& method, const std::vector<std::string>& args) = 0;
  // The share sheet for a subject and a text (ShareBridge.h says what each back end does).
  virtual void ShareText(const std::string& subject, const std::string& text) = 0;

  static AndroidBridge& Current();
  // The Java one when a Java VM is installed, else the desktop one; logs which.
  static void ChooseAtStartUp();
  // Puts a back end of the caller's in place (tests); null goes back to the desktop one.
  static void Use(std::unique_ptr<AndroidBridge> bridge);
};

}  // namespace grel
