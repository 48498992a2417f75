#pragma once
// Small behaviours of the demo scene, which proves the chain from scene file to frame loop:
// fields from the file, a routine, a scheduled call, an event list bound in the file and
// template copies that remove themselves.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Events.h"

namespace grel {

// Turns its object about the world y axis.
class Spinner : public Behaviour {
 public:
  float degreesPerSecond = 90;
  void OnFrame() override;
};

// Copies a template every `interval` seconds and raises `spawned` with the running count.
class Spawner : public Behaviour {
 public:
  Ref<SceneObject> prefab;
  float interval = 0.5f;
  int limit = 10;
  EventList<int> spawned;
  void OnStart() override;
  void Spawn();

 private:
  int count_ = 0;
};

// Rises for `lifetime` seconds in a routine, then destroys itself.
class Blip : public Behaviour {
 public:
  float lifetime = 1.0f;
  float riseSpeed = 1.0f;
  void OnStart() override;

 private:
  Routine Rise();
};

// Counts what it is told and logs it.
class Counter : public Behaviour {
 public:
  std::string label = "count";
  int last = 0;
  void Show(int value);
};

void RegisterDemoTypes();

}  // namespace grel
