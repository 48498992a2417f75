#pragma once
// A behaviour that writes every hook it receives into a shared journal, so tests can state the
// order of the frame loop in one line.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace grel::test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string name = "r") : label(std::move(name)) {}
  std::string label;
  Ref<SceneObject> other;
  int ticks = 0;

  void Note(const std::string& what) { Journal().push_back(label + "." + what); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnPhysicsStep() override { Note("step"); }
  void OnSceneLoaded() override { Note("loaded"); }
  void OnDestroyed() override { Note("destroyed"); }
  void Tick() {
    ++ticks;
    Note("tick");
  }
};

// Registers the recorder (idempotent).
void RegisterRecorder();

}  // namespace grel::test
