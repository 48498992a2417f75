#pragma once
// The hidden object "TweenRunner" that moves every tween of its world on in its frame hook.
// Tween makes it on first use and keeps it across scene loads; a world has at most one.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/tween/TweenState.h"

namespace grel {

class World;

class TweenRunner final : public Behaviour {
 public:
  static constexpr const char* kObjectName = "TweenRunner";

  // The runner of the world, made if there is none yet.
  static TweenRunner& Of(World& world);
  // The runner of the world, or null when no tween was ever made there.
  static TweenRunner* Find(World& world);

  void Add(std::shared_ptr<TweenState> tween);
  // Ends every tween of the object without completion calls.
  void Cancel(const SceneObject& object);
  bool IsTweening(const SceneObject& object) const;
  // Tweens waiting or running.
  int ActiveCount() const;

  // Tweens made during a frame start counting time on the next one, wherever the maker's hook
  // runs relative to this one.
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  // Moves one tween on; true once it has landed.
  static bool Advance(TweenState& tween, float seconds);

  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace grel
