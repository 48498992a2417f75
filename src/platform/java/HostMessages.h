#pragma once
// Strings that the host platform (the Java side of the phone) sends to a method of a scene
// object, by the object's name and the method's name: an ad plugin reporting what became of an
// ad, from whatever thread it runs on.
//
// Post may be called from any thread; it only queues. The queue is delivered on the main thread
// between frames (HostMessageDelivery, a world system, does it as a frame begins), in the order
// posted: each message goes to the named method, taking one string, of every component that has
// it on the first active scene object of that name. A message for an object or a method that
// does not exist is logged as a warning and dropped. Messages posted while a delivery runs wait
// for the next one.
#include <cstddef>
#include <string>

namespace grel {

class World;

class HostMessages {
 public:
  static void Post(std::string objectName, std::string methodName, std::string text);
  static std::size_t Pending();
  static void DeliverAll(World& world);
  // Drops every queued message (tests).
  static void Clear();
};

}  // namespace grel
