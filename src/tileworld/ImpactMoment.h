#pragma once
// The moment a run ends (the player's last hit, a fall, a crash), as it looks: the screen flashes
// white and fades, the camera shakes (never under reduced motion), and the remains it is given, a
// copy of the body, are thrown up white, spin and shrink away, slowly at first and then at full
// pace. All of it is show and runs on the moment's own clock: game time, the character's rules and
// the modes' timings are left as they are.
//
// The shake moves the main camera only while the frame is drawn: it is put on after all frame
// updates and taken off again after the drawing, so no rule that looks through the camera sees it.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace grel {

struct Material;
class MeshDrawer;
class UiImage;

class ImpactMoment : public Behaviour {
 public:
  float delay = 0.0f;           // seconds from its making to its start (a fall's, once the body is over the rim)
  Ref<UiImage> flash;           // a full-screen image: its alpha falls from flashAlpha to 0
  float flashAlpha = 0.7f;
  float flashSeconds = 0.4f;    // seconds of game time
  float shake = 0.35f;          // world units each way (across and up the view) at the start, dying away
  float shakeSeconds = 0.5f;
  float slowSeconds = 0.3f;     // seconds at the start during which the remains move at slowPace
  float slowPace = 0.3f;
  float remainsSeconds = 0.7f;  // seconds of the remains' own clock until they are gone
  float rise = 1.2f;            // world units the remains are thrown up
  float spin = 540.0f;          // degrees per second the remains turn
  std::shared_ptr<Material> whiteMaterial;  // the remains' look for their first whiteSeconds
  float whiteSeconds = 0.12f;

  // Takes over a copy of the body, already placed where the body was.
  void Adopt(SceneObject& remains);

  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

  // What the moment shows now (for tests and tools).
  float Elapsed() const { return elapsed_; }            // seconds since it began (negative before)
  float RemainsClock() const { return remainsClock_; }  // the remains' own, slowed, seconds
  float FlashLevel() const;
  Vec3 ShakeOffset() const;  // world units the camera is moved by while a frame is drawn
  bool RemainsShown() const;

 private:
  Routine TakeShakeOff();
  void RemoveShake();
  void PoseRemains();

  float elapsed_ = 0;
  float remainsClock_ = 0;
  Ref<Transform> remains_;
  Vec3 remainsAt_{0, 0, 0};
  Quat remainsTurn_ = math::Identity();
  Vec3 remainsScale_{1, 1, 1};
  struct Look {
    Ref<MeshDrawer> drawer;
    std::shared_ptr<Material> material;
  };
  std::vector<Look> looks_;
  bool white_ = false;
  Ref<Transform> shaken_;
  Vec3 applied_{0, 0, 0};
};

}  // namespace grel
