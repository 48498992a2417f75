#pragma once
// Plays its object's sound source when a character comes into its trigger volume: the skid of
// sliding ground, which has no clock of its own to tell it when it is used.
#include "platform/core/Behaviour.h"

namespace grel {

class TouchSound : public Behaviour {
 public:
  void OnTriggerEntered(Collider& other) override;
};

}  // namespace grel
