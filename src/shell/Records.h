#pragma once
// What the records page shows of each dungeon mode: runs played, the best (the mode's own key),
// the gold earned in all and the deaths by cause. Kept in the store as "Records.<mode>.Runs",
// "Records.<mode>.Gold" and "Records.<mode>.Deaths.<cause>"; a replay counts nothing, and counts
// stop at the int limit. A missing or negative entry reads as 0.
//
// Causes: "fall" (into a hole or off the board), "hit" (the last life lost to a weapon, a bolt or
// an enemy) and "edge" (left behind the endless mode's view).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace grel {

class UiText;

class Records {
 public:
  static const std::vector<std::string>& Causes();

  static void RunStarted(std::string_view mode);
  // Also into the purse (Characters).
  static void Earned(std::string_view mode, int gold);
  static void Died(std::string_view mode, std::string_view cause);

  static int Runs(std::string_view mode);
  static int Gold(std::string_view mode);
  static int Deaths(std::string_view mode, std::string_view cause);
};

// One mode's line on the records page.
class RecordsRow : public Behaviour {
 public:
  std::string mode;
  std::string bestKey;
  std::string bestSuffix;  // after the best number ("tiles")
  Ref<UiText> runsLabel;
  Ref<UiText> bestLabel;
  Ref<UiText> goldLabel;
  Ref<UiText> deathsLabel;

  void OnStart() override;
};

}  // namespace grel
