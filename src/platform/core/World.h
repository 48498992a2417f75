#pragma once
// The world: every live scene object, the frame loop, timed routines, scheduled calls, deferred
// destruction and scene loading.
//
// One frame (Frame), in this order:
//   1. read input (systems' ReadInput)
//   2. physics steps, 0 or more: scaled frame time is added to an accumulator and each whole
//      0.02 s runs one step (at most kMaxPhysicsSteps per frame; the excess is dropped). A step
//      runs every physics-step hook, then the simulation, then trigger and contact notifications
//      (systems' SimulatePhysics)
//   3. before-first-frame hooks of behaviours that became active and enabled since the last frame
//      (objects created by these hooks get theirs in this same phase)
//   4. frame hooks
//   5. timed routines that are due, then scheduled calls that are due
//   6. after-frame hooks
//   7. drawing (systems' Draw), left out of a frame run without drawing
//   8. routines waiting for the end of the frame
//   9. destruction of everything destroyed this frame (disable hooks, destroy hooks, teardown)
//  10. a requested scene load: the old scene's objects go, then routines and scheduled calls
//      of survivors that were to last only with the old scene (Lasts::WithScene) end, then the
//      survivors hear that the new scene has loaded
//
// Each hook phase walks the list of behaviours as it stood when the phase began: behaviours
// created during a phase wait for the next frame, and behaviours torn down are skipped.
// Frame, step and after-frame hooks run only for started, enabled behaviours of active objects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Routine.h"

namespace grel {

// A service that plugs into the frame loop (physics, input, drawing, sound).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void ReadInput(World&) {}
  virtual void SimulatePhysics(World&, float step) {}
  virtual void Draw(World&) {}
  // A component is about to be freed (its object or itself was destroyed).
  virtual void ComponentDestroyed(Component&) {}
};

// Builds the objects of a named scene into the world; false when there is no such scene.
using SceneSource = std::function<bool(World&, const std::string& sceneName)>;

class World {
 public:
  static constexpr float kPhysicsStep = 0.02f;
  static constexpr int kMaxPhysicsSteps = 8;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that game code reaches through Time, Random and the static finders.
  static World& Current();
  static World* CurrentOrNull();

  // ---- objects ----
  // A new active object at the scene root, or under `parent` (local values zero).
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A deep copy of `source` (a template or a live object) with its components and field values;
  // references inside the copied tree point into the copy. The copy's hooks run as it activates.
  SceneObject* Copy(const SceneObject& source, Transform* parent = nullptr);
  SceneObject* Copy(const SceneObject& source, const Vec3& position, const Quat& rotation,
                   Transform* parent = nullptr);
  // Takes effect at the end of the frame; until then the object is still found and answers.
  // The object's tree goes with it, as it stood at the call: a child moved out of it meanwhile
  // still goes, and whatever is moved into it before the end of the frame (also by a destroy
  // hook) goes as well. Routines a disable or destroy hook starts end with their behaviour.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Marks the root of the object's tree to survive scene loads.
  void KeepAcrossScenes(SceneObject* object);
  bool IsKeptAcrossScenes(const SceneObject& object) const;

  // Objects created between these two calls (scene files, copies) run no hooks until EndBuild,
  // which wakes up the given roots and their subtrees. Calls nest; the outermost one wakes.
  void BeginBuild();
  void EndBuild(const std::vector<SceneObject*>& roots);
  bool IsBuilding() const { return building_ > 0; }

  // ---- finding ----
  SceneObject* FindByName(std::string_view name) const;  // active objects only
  SceneObject* FindWithTag(std::string_view tag) const;  // active objects only
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  // Every live object, in creation order (destroyed ones until their teardown).
  std::vector<SceneObject*> AllObjects() const;
  std::vector<SceneObject*> RootObjects() const;

  // ---- scenes ----
  void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
  // Scene names in build order; a name's position is its build index.
  void SetBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }
  const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
  // Loads at the end of the frame. Unknown names or indices are refused with an error.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Loads at once (start-up and tests). The new scene is built before the old one goes: a name
  // that is not in the build list (when there is one) or a scene that fails to build is refused
  // with an error, false, and the current scene stays as it was.
  bool LoadSceneNow(std::string_view name);
  const std::string& ActiveSceneName() const { return activeScene_; }
  int ActiveSceneIndex() const;

  // ---- the loop ----
  // Runs one whole frame of `frameSeconds` unscaled seconds. With `draw` false every step but the
  // drawing runs, for logic frames that catch up with the clock before the one that is shown.
  void Frame(double frameSeconds, bool draw = true);
  void AddSystem(WorldSystem* system);  // not owned; called in the order added
  void RemoveSystem(WorldSystem* system);
  // The first added system of kind S, or null.
  template <class S>
  S* FindSystem() const {
    for (WorldSystem* s : systems_)
      if (auto* found = dynamic_cast<S*>(s)) return found;
    return nullptr;
  }

  // ---- time (seconds) ----
  double Now() const { return inPhysicsStep_ ? fixedTime_ : time_; }  // scaled time
  double UnscaledNow() const { return unscaledTime_; }
  // Scaled frame time; inside a physics step, the step.
  float FrameTime() const { return inPhysicsStep_ ? kPhysicsStep : frameTime_; }
  float UnscaledFrameTime() const { return unscaledFrameTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::uint64_t FrameCount() const { return frameCount_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }

  // ---- routines and scheduled calls (used through Behaviour) ----
  RoutineHandle StartRoutine(Behaviour& owner, Routine routine, Lasts lasts = Lasts::WithObject);
  void StopRoutine(std::uint64_t id);
  bool IsRoutineRunning(RoutineHandle handle) const;
  int RoutineCount() const;
  void ScheduleCall(Behaviour& owner, std::string_view method, float delay, float interval,
                    Lasts lasts = Lasts::WithObject);
  void CancelScheduled(const Behaviour& owner, std::string_view method);
  bool IsScheduled(const Behaviour& owner, std::string_view method) const;

  // Transforms with a follower mark (Transform::SetFollowerMark) whose world placement changed
  // since the last call, each once however often it moved (children of a moved parent included);
  // the list starts afresh. For the physics, which brings only those colliders up to date before
  // a cast.
  void TakeMovedTransforms(std::vector<const Transform*>& out);

  // Delivers a physics notification to every enabled behaviour of `object` with that hook.
  void SendTrigger(SceneObject& object, Collider& other);
  void SendContact(SceneObject& object, const Contact& contact);

 private:
  friend class SceneObject;
  friend class Behaviour;
  struct RoutineState;
  struct ScheduledCall;
  enum List { kFrameList = 0, kLateList = 1, kStepList = 2 };

  SceneObject* AdoptNew(std::string name);  // a new object owned by this world, not yet awake
  void RegisterComponent(Component& component);
  friend class Transform;
  void NoteMoved(Transform& t);
  void BehaviourActivated(Behaviour& b);
  void RunHookList(List list, void (Behaviour::*hook)());
  void RunStartPhase();
  void RunRoutines(bool endOfFrame);
  void RunScheduledCalls();
  void ResumeRoutine(RoutineState& r);
  void FlushDestruction();
  void TearDown(SceneObject& object, bool runHooks = true);
  void EndRoutinesOf(Behaviour& b);
  void TearDownComponent(Component& component);
  void RemoveFromLists(Behaviour& b);
  void CompactLists();
  void PerformSceneLoad();
  void EndSceneBoundWork();
  SceneObject* CopyPlaced(const SceneObject& source, Transform* parent, const Vec3* position,
                         const Quat* rotation);

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::size_t deadObjects_ = 0;
  std::vector<Behaviour*> lists_[3];
  std::size_t deadInLists_ = 0;
  std::vector<Behaviour*> startQueue_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::vector<std::unique_ptr<ScheduledCall>> scheduled_;
  std::vector<Object*> destroyQueue_;
  std::vector<WorldSystem*> systems_;
  std::uint64_t nextRoutineId_ = 1;

  SceneSource sceneSource_;
  std::vector<std::string> buildScenes_;
  std::string activeScene_;
  std::string pendingScene_;
  bool sceneLoadPending_ = false;

  double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, accumulator_ = 0;
  float frameTime_ = 0, unscaledFrameTime_ = 0, timeScale_ = 1;
  std::uint64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
  int building_ = 0;
  std::vector<SceneObject*> pendingAwake_;
  std::vector<Transform*> moved_;
};

template <class T>
T* World::FindComponent(bool includeInactive) const {
  for (const auto& o : objects_)
    if (o && (includeInactive || o->ActiveInTree()))
      if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_)
    if (o && (includeInactive || o->ActiveInTree()))
      for (T* c : o->GetComponents<T>()) out.push_back(c);
  return out;
}

}  // namespace grel
