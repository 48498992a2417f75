#pragma once
// The "+20" over a smashed pot: removes itself once its animation has played, and never outlives
// its scene's play: a mode ending a level or a run clears every one still up (they would float
// over the panel that covers the board), and one that survives a scene load goes at once.
#include <vector>

#include "platform/core/Behaviour.h"

namespace grel {

class Animator;

class FloatingText : public Behaviour {
 public:
  Ref<Animator> animator;

  void OnCreate() override;
  void OnStart() override;
  void OnSceneLoaded() override;
  void OnDestroyed() override;
  void Remove();

  // Every floating text of `world` still up, gone now.
  static void RemoveAll(World& world);
  // How many are on screen in `world`.
  static int CountIn(const World& world);

 private:
  static std::vector<FloatingText*>& Live();
};

}  // namespace grel
