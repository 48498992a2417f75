#pragma once
// Puts a floating score just above the thing that paid, in screen terms: on its first frame it
// finds the payout of the frame it was made in (the one nearest where it was put, when several
// paid at once), and moves itself so that its middle stands `lift` reference units above the
// screen point of the payer's top, whatever world point the event reported (a pot reports a point
// high above itself, which on screen looks a row away). With no such payout it stays where it was
// put. It lives on the root of the floating text template, an element under a canvas.
#include <cstdint>

#include "platform/core/Behaviour.h"

namespace grel {

class PayoutAnchor : public Behaviour {
 public:
  float lift = 28.0f;  // reference units from the payer's top to the text's middle: its foot on the top

  void OnCreate() override;
  void OnStart() override;

 private:
  std::uint64_t madeInFrame_ = 0;
};

}  // namespace grel
