/*
 * Asks the trains every frame whether one is near, then passes the answer to the arms as a flag
 * and to the lamps as a material.
 */
#include "traingame/CrossingGate.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshDrawer.h"
#include "traingame/GateArm.h"
#include "traingame/TrainMover.h"
#include "traingame/WarningLamp.h"

namespace grel {

void CrossingGate::OnStart() {
  for (GateArm* arm : GetSceneObject().FindAllInChildren<GateArm>(true)) arms_.emplace_back(arm);
  for (WarningLamp* lamp : GetSceneObject().FindAllInChildren<WarningLamp>(true)) lamps_.emplace_back(lamp);
  Light(-1);
}

void CrossingGate::OnFrame() {
  bool warning = false;
  for (const auto& train : trains)
    if (train && train->Near(roadHalfWidth, warnSeconds)) warning = true;
  // Restarting the blink on a change makes each warning begin with beat 0.
  if (warning != warning_) blink_ = 0;
  warning_ = warning;
  for (const auto& arm : arms_)
    if (arm) arm->lowered = warning;
  if (!warning) {
    Light(-1);
    return;
  }
  blink_ += Time::FrameTime();
  // At 0.45 s per beat the cycle lasts 0.9 s: beat 0 is lit at 0.3 s, beat 1 at 0.6 s.
  Light(std::fmod(blink_, 2 * blinkSeconds) < blinkSeconds ? 0 : 1);
}

void CrossingGate::Light(int litBeat) {
  for (const auto& lamp : lamps_) {
    if (!lamp) continue;
    if (auto* drawer = lamp->GetComponent<MeshDrawer>()) drawer->material = lamp->beat == litBeat ? lampOn : lampOff;
  }
}

}  // namespace grel
