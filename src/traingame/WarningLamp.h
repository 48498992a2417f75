#pragma once
// One red lamp of a crossing signal; its crossing gate lights it in its own beat, so the two
// lamps of a signal blink in turn.
#include "platform/core/Behaviour.h"

namespace grel {

class WarningLamp : public Behaviour {
 public:
  int beat = 0;  // 0 or 1
};

}  // namespace grel
