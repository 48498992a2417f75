/*
 * Each factory fills the one value field its kind uses, leaves the others empty, and pairs it with
 * a descriptor that JavaSignature later joins.
 */
#include "platform/java/JavaArg.h"

namespace grel {

JavaArg JavaArg::String(std::string text, std::string descriptor) {
  return JavaArg{Kind::String, std::move(text), 0, nullptr, std::move(descriptor)};
}

JavaArg JavaArg::Int(int value) { return JavaArg{Kind::Int, {}, value, nullptr, std::string("I")}; }

// Only the raw pointer is kept: passing a temporary JavaRef leaves it dangling once that statement
// ends.
JavaArg JavaArg::Object(const JavaRef& object, std::string descriptor) {
  return JavaArg{Kind::Object, {}, 0, object.Get(), std::move(descriptor)};
}

std::vector<JavaArg> JavaArg::Strings(const std::vector<std::string>& texts) {
  std::vector<JavaArg> args;
  args.reserve(texts.size());
  for (const std::string& t : texts) args.push_back(String(t));
  return args;
}

// Descriptors need no separator; with no arguments and result "V" this gives "()V".
std::string JavaSignature(const std::vector<JavaArg>& args, std::string_view result) {
  std::string signature = "(";
  for (const JavaArg& a : args) signature += a.descriptor;
  signature += ")";
  signature += result;
  return signature;
}

}  // namespace grel
