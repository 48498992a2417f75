#pragma once
// A button that plays a mode's best run again (BestRun::Watch). With `hideWhenNone`, its image,
// button and label are hidden while the mode has no best run to watch: none kept and the run being
// played (a game-over card's) not a new best; shown again as soon as there is one. `caption`, a
// label that shares the button's place (the home card's best), fills the whole of its parent
// while there is nothing to watch and keeps its own anchors while there is.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grel {

class UiRect;

class WatchBestRun : public Behaviour {
 public:
  std::string mode;
  bool hideWhenNone = true;
  Ref<UiRect> caption;

  void Watch();
  bool Offered() const { return shown_; }
  void OnEnable() override;
  void OnFrame() override;

 private:
  void Show(bool shown);

  bool kept_ = false;  // a run was kept when this was last shown
  bool shown_ = true;
  bool captionKept_ = false;
  Vec2 captionMin_{0, 0};
};

}  // namespace grel
