#pragma once
// One game on the home screen: its button opens the scene, and its caption shows the best
// result kept in the store under `bestKey` ("Best distance 42"), or `emptyText` before the
// first result. A daily button opens today's challenge in the scene instead (DailyRun), its
// caption showing today's best.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace grel {

class HomeScreen;
class UiText;

class ModeButton : public Behaviour {
 public:
  std::string sceneName;
  std::string bestKey;
  std::string bestPrefix;  // put before the number
  std::string bestSuffix;  // and after it
  std::string emptyText = "Not played yet";
  // A stored value below this is not a result yet (the race's level starts at 1).
  int firstResult = 1;
  bool daily = false;
  Ref<UiText> bestLabel;
  Ref<HomeScreen> home;

  // The caption for the stored value.
  std::string Caption() const;
  void Open();
  void OnStart() override;
};

}  // namespace grel
