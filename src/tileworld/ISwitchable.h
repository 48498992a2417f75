#pragma once

namespace grel {

// Something a character switches on by stepping onto its cell (buttons, and the doors they open).
class ISwitchable {
 public:
  virtual ~ISwitchable() = default;
  virtual void SwitchOn() = 0;
};

}  // namespace grel
