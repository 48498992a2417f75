/*
 * Keeps a world's tweens in a list and moves them on once per frame. Find and Of locate or create
 * the runner, with a cached reference shared by all worlds. Ending a tween only sets its `over`
 * flag; OnFrame removes flagged entries after its walk, so completion calls can cancel or add
 * tweens without shifting the entries being walked.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace grel {

namespace {
// Most look-ups hit the runner found last; a miss (another world, or that runner was
// destroyed) looks the world over.
Ref<TweenRunner>& LastFound() {
  static Ref<TweenRunner> last;
  return last;
}

// A runner waiting to be destroyed is passed over, so Of makes a new one instead of adding tweens
// to it.
bool Usable(const TweenRunner& r) { return !r.IsDestroyRequested() && !r.GetSceneObject().IsDestroyRequested(); }
}  // namespace

TweenRunner* TweenRunner::Find(World& world) {
  if (TweenRunner* r = LastFound().Get(); r && r->GetWorld() == &world && Usable(*r)) return r;
  for (TweenRunner* r : world.FindComponents<TweenRunner>(true))
    if (Usable(*r)) {
      LastFound() = r;
      return r;
    }
  return nullptr;
}

TweenRunner& TweenRunner::Of(World& world) {
  if (TweenRunner* r = Find(world)) return *r;
  SceneObject* holder = world.CreateObject(kObjectName);
  world.KeepAcrossScenes(holder);
  TweenRunner* runner = holder->AddComponent<TweenRunner>();
  LastFound() = runner;
  return *runner;
}

void TweenRunner::Add(std::shared_ptr<TweenState> tween) { tweens_.push_back(std::move(tween)); }

void TweenRunner::Cancel(const SceneObject& object) {
  for (auto& t : tweens_)
    if (t->object.Get() == &object) {
      t->over = true;
      t->onComplete = nullptr;
    }
}

bool TweenRunner::IsTweening(const SceneObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&object](const auto& t) { return !t->over && t->object.Get() == &object && t->TargetAlive(); });
}

int TweenRunner::ActiveCount() const {
  return int(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->over && t->TargetAlive(); }));
}

bool TweenRunner::Advance(TweenState& tween, float seconds) {
  // Waiting and running share one clock. With a delay of 0.5 and a step that reaches 0.52, the run
  // begins at 0.02, so no time is lost.
  tween.elapsed += seconds;
  if (!tween.started) {
    if (tween.elapsed < tween.delay) return false;
    tween.started = true;
    // Read only now, so changes made to the value during the delay count.
    tween.from = tween.read();
  }
  const double run = tween.elapsed - tween.delay;
  if (tween.seconds <= 0 || run >= tween.seconds) {
    // Straight onto the target: from + (to - from) × 1 can miss it by a rounding step.
    tween.write(tween.to);
    return true;
  }
  const float eased =
      Easing::Evaluate(tween.ease, float(run / tween.seconds), tween.overshootOrAmplitude, tween.period);
  // From 10 to 20 over 1 second, a linear tween 0.25 seconds into its run writes 12.5.
  tween.write(tween.from + (tween.to - tween.from) * eased);
  return false;
}

void TweenRunner::OnFrame() {
  const std::uint64_t frame = Time::FrameCount();
  const float dt = Time::FrameTime();
  // Completion calls may add or cancel tweens: walk the tweens there were when the frame began.
  const std::size_t count = tweens_.size();
  // Goes in the order the tweens were added, so of two that write the same value the later one
  // wins.
  for (std::size_t i = 0; i < count; ++i) {
    // A copy of the pointer, because a completion call may add tweens and make the vector
    // reallocate.
    std::shared_ptr<TweenState> t = tweens_[i];
    if (t->over || t->madeInFrame == frame) continue;
    // Must come before Advance, whose read and write functions use bare pointers to the target.
    if (!t->TargetAlive()) {
      t->over = true;
      t->onComplete = nullptr;
      continue;
    }
    if (!Advance(*t, dt)) continue;
    // Set before the call, so that the handle already reports the tween as inactive inside it.
    t->over = true;
    // Moved into a local, so a Cancel from inside the call cannot destroy the function while it
    // runs.
    if (auto done = std::move(t->onComplete)) {
      t->onComplete = nullptr;
      try {
        done();
      } catch (const std::exception& e) {
        // The exception stops here, so the remaining tweens still get their step.
        Log::Error(std::string("A tween's completion call failed: ") + e.what());
      }
    }
  }
  std::erase_if(tweens_, [](const auto& t) { return t->over; });
}

void TweenRunner::OnDestroyed() {
  // Marks the states first, for any that is still held elsewhere after the list is cleared.
  for (auto& t : tweens_) t->over = true;
  tweens_.clear();
}

}  // namespace grel
