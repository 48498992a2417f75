#pragma once
// The race at a glance: a bar from the start to the finish with a marker for every car on it,
// the player's own marker apart, so the player sees who leads.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace grel {

class AIcontrol;
class UiRect;

class RaceProgress : public Behaviour {
 public:
  Ref<UiRect> bar;                 // markers move along its width, anchored at its centre
  Ref<SceneObject> playerMarker;   // a child of the bar
  Ref<SceneObject> rivalMarker;    // a child of the bar, copied once per computer car

  void OnFrame() override;

  // Share of the way from the start to the finish, 0 to 1, at a position along the road.
  float Share(float z) const;

 private:
  bool FindRace();
  void Place(SceneObject& marker, float z) const;

  bool found_ = false;
  float startZ_ = 0, finishZ_ = 1;
  Ref<SceneObject> player_;
  std::vector<std::pair<Ref<AIcontrol>, Ref<SceneObject>>> rivals_;
};

}  // namespace grel
