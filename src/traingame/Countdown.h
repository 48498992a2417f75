#pragma once
// The words before the start ("READY", "SET"), spread evenly over the race controller's wait;
// gone once the cars may move, when the controller shows its own start signal.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace grel {

class UiText;

class Countdown : public Behaviour {
 public:
  Ref<UiText> label;
  std::vector<std::string> words{"READY", "SET"};

  void OnStart() override;
  void OnFrame() override;

 private:
  double start_ = 0;
};

}  // namespace grel
