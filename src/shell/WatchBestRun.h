#pragma once
// A button that plays a mode's best run again (BestRun::Watch). With `hideWhenNone`, its image,
// button and label are hidden while the mode has no best run to watch: none kept and the run being
// played (a game-over card's) not a new best; shown again as soon as there is one.
#include <string>

#include "platform/core/Behaviour.h"

namespace grel {

class WatchBestRun : public Behaviour {
 public:
  std::string mode;
  bool hideWhenNone = true;

  void Watch();
  bool Offered() const { return shown_; }
  void OnEnable() override;
  void OnFrame() override;

 private:
  void Show(bool shown);

  bool kept_ = false;  // a run was kept when this was last shown
  bool shown_ = true;
};

}  // namespace grel
