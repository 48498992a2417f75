#pragma once
// One argument of a Java call, with the Java type that the called method declares for it (a JNI
// type descriptor such as "Ljava/lang/String;"); a call's signature is made from its arguments'
// descriptors and the result's (JavaSignature).
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/JavaRef.h"

namespace grel {

struct JavaArg {
  enum class Kind { String, Int, Object };

  Kind kind = Kind::String;
  std::string text;             // Kind::String, UTF-8; made a java.lang.String for the call only
  int number = 0;               // Kind::Int
  _jobject* object = nullptr;   // Kind::Object, borrowed from a JavaRef that outlives the call
  std::string descriptor;

  static JavaArg String(std::string text, std::string descriptor = "Ljava/lang/String;");
  static JavaArg Int(int value);
  static JavaArg Object(const JavaRef& object, std::string descriptor);
  // One string argument per element, in order.
  static std::vector<JavaArg> Strings(const std::vector<std::string>& texts);
};

// "(Ljava/lang/String;I)V" for a String and an int argument and the result descriptor "V".
std::string JavaSignature(const std::vector<JavaArg>& args, std::string_view result);

}  // namespace grel
