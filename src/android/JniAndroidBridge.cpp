#include "android/JniAndroidBridge.h"

#include "platform/core/Log.h"
#include "platform/java/Java.h"

namespace grel {
namespace {
constexpr const char* kIntentClass = "android/content/Intent";
constexpr const char* kIntentDescriptor = "Landroid/content/Intent;";

// The host activity, or empty (logged) when the player class does not hold one.
JavaRef CurrentActivity(const JavaRef& playerClass) {
  std::optional<JavaRef> activity = Java::GetStaticObjectField(playerClass, "currentActivity", Java::kActivityDescriptor);
  if (!activity) return {};
  if (!*activity) Log::Error("Java bridge: the player class has no current activity");
  return std::move(*activity);
}
}  // namespace

void JniAndroidBridge::CallActivity(const std::string& method, const std::vector<std::string>& args) {
  JavaRef player = Java::PlayerClass();
  if (!player) return;
  JavaRef activity = CurrentActivity(player);
  if (!activity) return;
  Java::CallVoid(activity, method, JavaArg::Strings(args));
}

// Each step stops the share when it fails: a Java exception ends it, as it would on the phone.
void JniAndroidBridge::ShareText(const std::string& subject, const std::string& text) {
  JavaRef intentClass = Java::FindClass(kIntentClass);
  if (!intentClass) return;
  JavaRef intent = Java::NewObject(intentClass);
  if (!intent) return;
  std::optional<std::string> actionSend = Java::GetStaticStringField(intentClass, "ACTION_SEND");
  if (!actionSend) return;
  // The intent that setAction, setType and putExtra give back is this one: it is let go at once.
  if (!Java::CallObject(intent, "setAction", {JavaArg::String(*actionSend)}, kIntentDescriptor)) return;
  if (!Java::CallObject(intent, "setType", {JavaArg::String("text/plain")}, kIntentDescriptor)) return;
  std::optional<std::string> extraSubject = Java::GetStaticStringField(intentClass, "EXTRA_SUBJECT");
  if (!extraSubject) return;
  if (!Java::CallObject(intent, "putExtra", {JavaArg::String(*extraSubject), JavaArg::String(subject)},
                        kIntentDescriptor))
    return;
  std::optional<std::string> extraText = Java::GetStaticStringField(intentClass, "EXTRA_TEXT");
  if (!extraText) return;
  if (!Java::CallObject(intent, "putExtra", {JavaArg::String(*extraText), JavaArg::String(text)}, kIntentDescriptor))
    return;
  JavaRef player = Java::PlayerClass();
  if (!player) return;
  JavaRef activity = CurrentActivity(player);
  if (!activity) return;
  std::optional<JavaRef> chooser =
      Java::CallStaticObject(intentClass, "createChooser",
                             {JavaArg::Object(intent, kIntentDescriptor), JavaArg::String("Share Via", "Ljava/lang/CharSequence;")},
                             kIntentDescriptor);
  if (!chooser) return;
  if (!*chooser) {
    Log::Error("Java bridge: createChooser gave no intent; nothing is shared");
    return;
  }
  Java::CallVoid(activity, "startActivity", {JavaArg::Object(*chooser, kIntentDescriptor)});
}

}  // namespace grel
