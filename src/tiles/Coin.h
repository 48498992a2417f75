#pragma once
// A coin on the board, two levels below its tile (coin part, ground model, tile): picked up when
// the player touches it.
#include "platform/core/Behaviour.h"

namespace grel {

class Coin : public Behaviour {
 public:
  static constexpr float kCoinRadius = 0.5f;  // the coin's top above its part, where its payout shows

  void OnTriggerEntered(Collider& other) override;
};

}  // namespace grel
