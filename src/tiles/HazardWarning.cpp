#include "tiles/HazardWarning.h"

#include <cmath>

#include "platform/core/Motion.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshDrawer.h"
#include "tiles/ITimedHazard.h"

namespace grel {

const ITimedHazard* HazardWarning::Hazard() {
  // A pooled model moves from tile to tile: look again only when it has left the last one.
  if (hazardOwner_ && GetTransform().IsChildOf(hazardOwner_->GetTransform())) return hazard_;
  hazard_ = GetSceneObject().FindInParents<ITimedHazard>();
  hazardOwner_ = Ref<Behaviour>(dynamic_cast<Behaviour*>(const_cast<ITimedHazard*>(hazard_)));
  return hazard_;
}

void HazardWarning::OnFrame() {
  const ITimedHazard* hazard = Hazard();
  bool lit = false;
  if (hazard) {
    const float left = hazard->SecondsToStrike();
    // Counted from the start of the warning, so it begins with a lit blink.
    const float rate = Motion::FlashRate(blinksPerSecond);
    lit = left <= 0 || (left <= warnTime && int(std::floor((warnTime - left) * rate * 2)) % 2 == 0);
  }
  if (lit == lit_ && shown_) return;
  lit_ = lit;
  shown_ = true;
  if (auto* drawer = GetComponent<MeshDrawer>()) drawer->material = lit ? warnMaterial : restMaterial;
}

}  // namespace grel
