#pragma once
// Plays an AnimatorController on its object: every frame it takes the transitions whose
// triggers are set, moves each layer's state on by the frame time (scaled time, times `speed`
// and the state's speed) and writes the poses of its clips into the transforms they name.
//
// A set trigger stays set until a transition uses it (then it is consumed) or ResetTrigger.
// The frame a state is entered counts towards its time: after n frames of dt in a state
// entered on the first of them, the state has played n × dt × speed seconds.
// Every transform property the animator has moved goes back to its pose from before, as soon
// as no clip playing animates it any more (so a lean of a walk does not linger into an idle).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"

namespace grel {

class Transform;

class Animator : public Behaviour {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1.0f;  // playback speed

  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  bool IsTriggerSet(std::string_view trigger) const;

  // Empty when the layer does not exist or has no states.
  const std::string& CurrentStateName(int layer = 0) const;
  bool IsInState(std::string_view stateName, int layer = 0) const;
  // The clips the layer plays now (one per state; none for a state without a clip).
  std::vector<std::shared_ptr<AnimationClip>> CurrentClips(int layer = 0) const;
  // Seconds of clip time played since the layer entered its state (before wrapping a loop).
  float StateTime(int layer = 0) const;

  void OnEnable() override;
  void OnFrame() override;

 private:
  struct LayerState {
    int state = -1;
    float time = 0;
  };
  // The pose a property had before this animator first moved it.
  struct RestPose {
    std::string path;
    ClipProperty property;
    Vec3 vector;    // position or scale
    Quat rotation;  // for Euler tracks
    bool touched;   // written by a clip this frame
  };

  // Starts the layers over when another controller was put in the field. The queries call it
  // too, so a controller assigned a moment ago already answers before the first frame.
  void Sync() const;
  void Step(float dt);
  void StepLayer(const AnimatorLayer& layer, LayerState& state, float dt);
  void Apply();
  RestPose& RestFor(const std::string& path, ClipProperty property, const Transform& target);
  Transform* Target(const std::string& path) const;

  mutable std::shared_ptr<AnimatorController> active_;
  mutable std::vector<LayerState> layers_;
  std::vector<std::string> triggers_;
  std::vector<RestPose> rest_;
};

}  // namespace grel
