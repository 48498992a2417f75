#pragma once
// Event lists: listeners bound in scene files (a target object and a method name, with an
// optional constant argument) and listeners added in code. Invoking calls the bound listeners
// in binding order, then the code listeners. A listener whose target is gone is skipped.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace grel {

struct EventListener {
  Ref<SceneObject> target;
  std::string method;
  bool hasConstant = false;
  MethodArg constant;
};

// Calls `method` on the first component of `target` whose type has it; false if none has.
bool InvokeListener(const EventListener& listener, const MethodArg& eventArg);
// The first component of the object whose registered type has the method, or null.
Component* FindMethodOwner(SceneObject& target, std::string_view method);

template <class... Args>
class EventList {
  static_assert(sizeof...(Args) <= 1, "event lists carry no argument or one");

 public:
  void AddListener(SceneObject* target, std::string method) {
    listeners_.push_back({Ref<SceneObject>(target), std::move(method), false, {}});
  }
  void AddListener(std::function<void(Args...)> fn) { code_.push_back(std::move(fn)); }
  void RemoveAllListeners() {
    listeners_.clear();
    code_.clear();
  }
  std::size_t ListenerCount() const { return listeners_.size() + code_.size(); }
  const std::vector<EventListener>& Listeners() const { return listeners_; }
  std::vector<EventListener>& MutableListeners() { return listeners_; }

  void Invoke(Args... args) const {
    // Copies: a listener may add or remove listeners of this very list.
    auto bound = listeners_;
    MethodArg eventArg = ToArg(args...);
    for (const auto& l : bound) InvokeListener(l, eventArg);
    auto code = code_;
    for (const auto& fn : code) fn(args...);
  }

 private:
  static MethodArg ToArg() { return {}; }
  template <class A>
  static MethodArg ToArg(const A& a) { return MethodArg(a); }

  std::vector<EventListener> listeners_;
  std::vector<std::function<void(Args...)>> code_;
};

}  // namespace grel
