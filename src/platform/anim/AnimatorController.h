#pragma once
// The state machine an Animator runs, shared as an asset by every animator that names it.
// Each layer has states (a clip played at a speed) and transitions: from a state, or from any
// state, to another when a trigger is set; a state whose clip does not loop may also move on
// by itself to a next state once the clip has played to its end. A layer starts in its first
// state. Later layers write their poses after earlier ones.
//
// Built in code with chained calls:
//   AnimatorController::Create("Door")
//       ->State("Closed", closedClip)
//       .State("Opening", openClip).Then("Open")
//       .State("Open", openPoseClip)
//       .Transition("Closed", "Open", "Opening");
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace grel {

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1.0f;  // multiplies the animator's playback speed in this state
  std::string next;    // where a non-looping clip goes when it ends; empty: it holds its last pose
};

struct AnimatorTransition {
  std::string from;  // a state name, or AnimatorController::kAnyState
  std::string trigger;
  std::string to;
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  // Tried in the order added; the first whose source and trigger match is taken.
  std::vector<AnimatorTransition> transitions;

  // Index of the state of that name, or -1.
  int FindState(std::string_view stateName) const;
};

class AnimatorController {
 public:
  static constexpr const char* kAssetKind = "animator";
  // The source of a transition taken from whatever state the layer is in (its own target too,
  // which then starts over).
  static constexpr const char* kAnyState = "Any";

  explicit AnimatorController(std::string name);
  static std::shared_ptr<AnimatorController> Create(std::string name);

  const std::string& Name() const { return name_; }
  const std::vector<AnimatorLayer>& Layers() const { return layers_; }

  // Starts another layer; the calls that follow build it. Layer 0, "Base", exists from the start.
  AnimatorController& AddLayer(std::string layerName);
  // Adds a state to the layer being built.
  AnimatorController& State(std::string stateName, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
  // The state added last moves on to `nextState` once its clip has played to its end.
  AnimatorController& Then(std::string nextState);
  AnimatorController& Transition(std::string from, std::string trigger, std::string to);

  // What is wrong with the machine, one line each (transitions or follow-ups to unknown
  // states, repeated state names, follow-ups after looping clips); empty when it is sound.
  std::vector<std::string> Problems() const;

 private:
  AnimatorLayer& Building() { return layers_.back(); }

  std::string name_;
  std::vector<AnimatorLayer> layers_;
};

}  // namespace grel
