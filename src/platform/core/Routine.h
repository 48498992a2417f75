#pragma once
// Timed routines on C++20 coroutines. A routine is a member function returning Routine; it is
// started with Behaviour::StartRoutine, runs at once until its first co_await, and is then
// resumed by the world once per frame in the routine phase (see World.h):
//
//   Routine Door::Open() {
//     while (t < 1) { t += Time::FrameTime(); ...; co_await NextFrame(); }
//   }
//
// A routine is never resumed twice in one frame, so `co_await NextFrame()` always means "next frame".
#include "platform/core/Coroutine.h"
#include <cstdint>
#include <utility>

namespace grel {

enum class RoutineWaitKind { None, Frame, Seconds, EndOfFrame, Routine };

struct RoutineWait {
  RoutineWaitKind kind = RoutineWaitKind::None;
  double until = 0;        // scaled time, for Seconds
  std::uint64_t other = 0; // routine id, for Routine
};

// How long a routine or a scheduled call may wait. By default it lives as long as its object, so
// one kept across scene loads carries its work into the next scene; work that only makes sense
// in the scene it was begun in (a mode's delayed start) ends with that scene instead, when the
// next one loads.
enum class Lasts { WithObject, WithScene };

// Identifies a started routine; 0 is "none".
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// co_await NextFrame(): resume in the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWaitKind::Frame}; }
  void await_resume() const noexcept {}
};

// co_await WaitSeconds(s): resume in the first frame at least s seconds of scaled time later.
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await EndOfFrame(): resume after this frame's drawing.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWaitKind::EndOfFrame}; }
  void await_resume() const noexcept {}
};

// co_await WaitFor(handle): resume in the first routine phase after that routine has ended.
struct WaitFor {
  RoutineHandle other;
  explicit WaitFor(RoutineHandle h) : other(h) {}
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWaitKind::Routine, 0, other.id};
  }
  void await_resume() const noexcept {}
};

}  // namespace grel
