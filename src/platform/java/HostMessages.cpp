/*
 * Queues string messages from any thread and later hands them to component methods looked up by
 * name. Posting only appends under a lock; delivery takes the whole queue at once, then resolves
 * each message against the world as it stands at that moment. A message that finds no receiver is
 * logged and dropped, not retried.
 */
#include "platform/java/HostMessages.h"

#include <deque>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace grel {
namespace {
struct Message {
  std::string objectName;
  std::string methodName;
  std::string text;
};

// Guards gQueue; held only for queue operations, never while a handler runs.
std::mutex gMutex;
std::deque<Message> gQueue;

void Drop(const Message& m, const std::string& why) {
  Log::Warning("Message \"" + m.text + "\" for " + m.methodName + " of \"" + m.objectName + "\" dropped: " + why);
}

void Deliver(World& world, const Message& m) {
  SceneObject* object = world.FindByName(m.objectName);
  if (!object) {
    Drop(m, "no active scene object has that name");
    return;
  }
  // The receivers are picked before any runs: a handler may add or remove components.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : object->Components()) {
    const TypeInfo* type = c->Type();
    const MethodInfo* method = type ? type->FindMethod(m.methodName) : nullptr;
    if (method && method->arg == ArgKind::String) receivers.emplace_back(c.get());
  }
  if (receivers.empty()) {
    Drop(m, "it has no method of that name that takes a string");
    return;
  }
  // An earlier handler may have removed a later receiver, so each reference is checked again just
  // before its call.
  for (const Ref<Component>& r : receivers)
    if (Component* c = r.Get()) TypeRegistry::Invoke(*c, m.methodName, MethodArg(m.text));
}
}  // namespace

void HostMessages::Post(std::string objectName, std::string methodName, std::string text) {
  std::lock_guard lock(gMutex);
  gQueue.push_back({std::move(objectName), std::move(methodName), std::move(text)});
}

std::size_t HostMessages::Pending() {
  std::lock_guard lock(gMutex);
  // Excludes messages a running delivery has already taken.
  return gQueue.size();
}

void HostMessages::DeliverAll(World& world) {
  std::deque<Message> batch;
  {
    std::lock_guard lock(gMutex);
    // Swapping under the lock lets handlers call Post without deadlocking on this non-recursive
    // mutex.
    batch.swap(gQueue);
  }
  for (const Message& m : batch) Deliver(world, m);
}

void HostMessages::Clear() {
  std::lock_guard lock(gMutex);
  gQueue.clear();
}

}  // namespace grel
