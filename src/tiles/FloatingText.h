#pragma once
// The "+20" over a smashed pot: removes itself once its animation has played.
#include "platform/core/Behaviour.h"

namespace grel {

class Animator;

class FloatingText : public Behaviour {
 public:
  Ref<Animator> animator;

  void OnStart() override;
  void Remove();
};

}  // namespace grel
