/*
 * Finds the receiver of a bound listener by method name at the moment of the call, so components
 * may come and go between two invocations.
 */
#include "platform/core/Events.h"

#include "platform/core/Log.h"

namespace grel {

Component* FindMethodOwner(SceneObject& target, std::string_view method) {
  // Components without a registered type are passed over.
  for (const auto& c : target.Components())
    if (c->Type() && c->Type()->FindMethod(method)) return c.get();
  return nullptr;
}

bool InvokeListener(const EventListener& listener, const MethodArg& eventArg) {
  SceneObject* target = listener.target.Get();
  if (!target) return false;
  Component* owner = FindMethodOwner(*target, listener.method);
  if (!owner) {
    Log::Error("No component of \"" + target->Name() + "\" has the method \"" + listener.method + "\"");
    return false;
  }
  // A constant bound to the listener takes precedence over the event's own argument.
  return TypeRegistry::Invoke(*owner, listener.method, listener.hasConstant ? listener.constant : eventArg);
}

}  // namespace grel
