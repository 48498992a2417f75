#pragma once
// A warning lamp on a hazard tile's model: it blinks for the last `warnTime` seconds before the
// tile strikes and stays lit while the tile is dangerous, so a player can read the rhythm.
// The tile is found among the lamp's ancestors (the lamp lives in a pooled model).
#include <memory>

#include "platform/core/Behaviour.h"

namespace grel {

struct Material;
class MeshDrawer;
class ITimedHazard;

class HazardWarning : public Behaviour {
 public:
  float warnTime = 0.6f;        // seconds of blinking before a strike
  float blinksPerSecond = 5;
  std::shared_ptr<Material> warnMaterial;
  std::shared_ptr<Material> restMaterial;

  void OnFrame() override;
  bool Lit() const { return lit_; }

 private:
  const ITimedHazard* Hazard();

  Ref<Behaviour> hazardOwner_;  // the tile found last, kept while the lamp stays under it
  const ITimedHazard* hazard_ = nullptr;
  bool lit_ = false;
  bool shown_ = false;
};

}  // namespace grel
