#pragma once
// A component with code. Every hook is optional; the world calls only the hooks a type overrides
// (see HooksOf), so a board of inert tiles costs nothing per frame. The order of the hooks within
// one frame is written down in World.h.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace grel {

class Collider;
struct Contact;

enum HookBits : std::uint32_t {
  kHookFrame = 1u << 0,
  kHookLateFrame = 1u << 1,
  kHookPhysicsStep = 1u << 2,
  kHookTrigger = 1u << 3,
  kHookContact = 1u << 4,
};

class Behaviour : public Component {
 public:
  bool IsEnabled() const { return enabled_; }
  // Enabling or disabling runs the enable or disable hook when the object is active.
  // Disabling stops frame and step hooks but not the behaviour's timed routines.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // ---- hooks ----
  virtual void OnCreate() {}        // once, when first active in the tree
  virtual void OnEnable() {}        // after creation, and whenever enabled and active again
  virtual void OnDisable() {}
  virtual void OnStart() {}         // once, before the first frame hook
  virtual void OnFrame() {}         // every frame
  virtual void OnLateFrame() {}     // every frame, after all frame hooks and routines
  virtual void OnPhysicsStep() {}   // every physics step (fixed 0.02 s of scaled time)
  virtual void OnTriggerEntered(Collider& other) {}
  virtual void OnContactEntered(const Contact& contact) {}
  virtual void OnSceneLoaded() {}   // survivors of a scene load, after the new scene is built
  virtual void OnDestroyed() {}     // before the object is torn down, if it was ever created

  // ---- timed routines ----
  // Runs the routine at once up to its first wait; it then belongs to this behaviour and stops
  // when the object is deactivated or destroyed (and, WithScene, when another scene loads).
  RoutineHandle StartRoutine(Routine routine, Lasts lasts = Lasts::WithObject);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  int RunningRoutineCount() const { return int(routines_.size()); }

  // ---- calls scheduled by method name (a method registered for this type) ----
  // Once after `delay` seconds of scaled time.
  void ScheduleCall(std::string_view method, float delay, Lasts lasts = Lasts::WithObject);
  // First after `delay`, then every `interval` seconds, until cancelled or the object dies (or,
  // WithScene, another scene loads).
  void ScheduleRepeating(std::string_view method, float delay, float interval, Lasts lasts = Lasts::WithObject);
  // Cancels every pending call of the method; with an empty name, all of this behaviour's calls.
  void CancelScheduled(std::string_view method = {});
  bool IsScheduled(std::string_view method = {}) const;

  std::uint32_t Hooks() const { return hooks_; }
  bool HasStarted() const { return started_; }

 protected:
  Behaviour() = default;

 private:
  friend class World;
  friend class SceneObject;
  friend struct ComponentFactory;

  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  std::uint32_t hooks_ = 0;
  int listIndex_[3] = {-1, -1, -1};
  std::vector<std::uint64_t> routines_;
};

// Which hooks T overrides, found at compile time from the declaring class of each hook.
template <class T>
std::uint32_t HooksOf() {
  std::uint32_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>) h |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Behaviour::*)()>) h |= kHookLateFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>) h |= kHookPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEntered), void (Behaviour::*)(Collider&)>) h |= kHookTrigger;
  if constexpr (!std::is_same_v<decltype(&T::OnContactEntered), void (Behaviour::*)(const Contact&)>)
    h |= kHookContact;
  return h;
}

// Creates components with their hook mask set; every creation path goes through it.
struct ComponentFactory {
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<Behaviour, T>)
      static_cast<Behaviour&>(*component).hooks_ = HooksOf<T>();
    return component;
  }
};

}  // namespace grel
