#pragma once
// A coin's turn on the board: it swings from side to side about the upright, never far from
// facing the camera, so it always shows a face and never turns edge-on and vanishes; it leans
// back to meet the camera's look from above and bobs. Coins near each other keep different
// beats. It moves only its own object (a child of the coin part), so the pickup stays put.
#include "platform/core/Behaviour.h"

namespace grel {

class CoinSpin : public Behaviour {
 public:
  float swing = 60.0f;      // degrees either side of facing the camera
  float period = 1.4f;      // seconds of one swing there and back
  float lean = 20.0f;       // degrees tipped back towards the camera
  float bob = 0.1f;         // world units up and down
  float bobPeriod = 1.8f;   // seconds

  void OnStart() override;
  void OnFrame() override { Turn(); }
  // Puts the coin where it is at this moment of the scaled clock.
  void Turn();

 private:
  float phase_ = 0;  // radians, from the coin's cell
  double startedAt_ = 0;  // seconds of scaled time
};

}  // namespace grel
