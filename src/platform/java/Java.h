#pragma once
// The engine's bridge to Java, for the host activity of an Android phone: find classes, create
// objects, read static fields, call static and instance methods.
//
// Rules every operation keeps:
//   - it runs on any thread; a thread that is not attached to the Java VM is attached, and
//     detached again when it ends;
//   - every local reference it makes is freed before it returns, except the one it hands back
//     (in a JavaRef, which frees it in turn);
//   - a Java exception is checked after every call into the VM; it is logged at error level with
//     what was being done, cleared, and the operation fails. No exception is left pending.
// Failure: FindClass and NewObject give an empty JavaRef; the Call and Get operations give
// nullopt (a Java null result is an empty JavaRef inside the optional) or false. Without a Java
// VM (the desktop) every operation fails with an error line; IsAvailable says which case holds.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/JavaArg.h"
#include "platform/java/JavaRef.h"

namespace grel {

class Java {
 public:
  // The engine's Android player class. Its static field "currentActivity" holds the host activity
  // and its static native method deliverToScene(objectName, methodName, text) posts a string to a
  // method of a scene object (HostMessages).
  static constexpr const char* kPlayerClass = "org/grelarcade/engine/GrelPlayer";
  static constexpr const char* kActivityDescriptor = "Landroid/app/Activity;";

  // True when the game runs inside a Java VM (JavaVmLink::Install was called).
  static bool IsAvailable();

  // A class by its binary name with slashes ("android/content/Intent").
  static JavaRef FindClass(std::string_view name);
  // The player class, as found when the VM was installed (threads of our own could not find it
  // later through the system class loader on a phone).
  static JavaRef PlayerClass();

  // A new object of `cls` made by the constructor that takes `args`.
  static JavaRef NewObject(const JavaRef& cls, const std::vector<JavaArg>& args = {});

  static std::optional<JavaRef> GetStaticObjectField(const JavaRef& cls, std::string_view field,
                                                     std::string_view descriptor);
  static std::optional<std::string> GetStaticStringField(const JavaRef& cls, std::string_view field);

  static bool CallVoid(const JavaRef& object, std::string_view method, const std::vector<JavaArg>& args = {});
  static std::optional<JavaRef> CallObject(const JavaRef& object, std::string_view method,
                                           const std::vector<JavaArg>& args, std::string_view resultDescriptor);
  static bool CallStaticVoid(const JavaRef& cls, std::string_view method, const std::vector<JavaArg>& args = {});
  static std::optional<JavaRef> CallStaticObject(const JavaRef& cls, std::string_view method,
                                                 const std::vector<JavaArg>& args, std::string_view resultDescriptor);

  // java.lang.String from UTF-8, and back (nullopt for a null reference or a failure).
  static JavaRef NewString(std::string_view utf8);
  static std::optional<std::string> StringValue(const JavaRef& string);
};

}  // namespace grel
