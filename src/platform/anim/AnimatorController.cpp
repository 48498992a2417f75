/*
 * Collects layers of states and transitions through chained calls, each returning the controller
 * itself. States refer to one another by name, and the calls store those names unchecked, so a
 * state may be named before it is added. Problems checks the names once everything is in place,
 * and an Animator logs its answers when it takes the controller on.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

namespace grel {

// The first match wins, so a second state of the same name cannot be reached by name.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return int(i);
  return -1;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
  // One layer exists from the start, so a controller with a single layer needs no AddLayer.
  layers_.push_back(AnimatorLayer{"Base", {}, {}});
}

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name) {
  return std::make_shared<AnimatorController>(std::move(name));
}

AnimatorController& AnimatorController::AddLayer(std::string layerName) {
  layers_.push_back(AnimatorLayer{std::move(layerName), {}, {}});
  return *this;
}

AnimatorController& AnimatorController::State(std::string stateName, std::shared_ptr<AnimationClip> clip,
                                              float speed) {
  // The follow-up starts out empty, which means none: at the end of its clip the state stays where
  // it is unless Then names another.
  Building().states.push_back(AnimatorState{std::move(stateName), std::move(clip), speed, {}});
  return *this;
}

AnimatorController& AnimatorController::Then(std::string nextState) {
  // Calling back() on an empty list is undefined, so the call is logged and dropped, and the chain
  // goes on.
  if (Building().states.empty()) {
    Log::Error("Animator controller \"" + name_ + "\": a follow-up state needs a state before it");
    return *this;
  }
  Building().states.back().next = std::move(nextState);
  return *this;
}

AnimatorController& AnimatorController::Transition(std::string from, std::string trigger, std::string to) {
  Building().transitions.push_back(AnimatorTransition{std::move(from), std::move(trigger), std::move(to)});
  return *this;
}

std::vector<std::string> AnimatorController::Problems() const {
  std::vector<std::string> problems;
  for (const AnimatorLayer& layer : layers_) {
    const std::string where = "layer \"" + layer.name + "\": ";
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
      const AnimatorState& s = layer.states[i];
      // The name is reserved because a transition from it applies in whatever state the layer is,
      // so one leaving only a state of that name could not be told apart.
      if (s.name == kAnyState) problems.push_back(where + "a state may not be named \"" + kAnyState + "\"");
      // FindState gives the first index of a name: with "Walk" at 1 and 3, the entry at 3 gets 1
      // back and is reported, while the one at 1 is not.
      if (layer.FindState(s.name) != int(i)) problems.push_back(where + "state \"" + s.name + "\" is defined twice");
      if (!s.next.empty() && layer.FindState(s.next) < 0)
        problems.push_back(where + "state \"" + s.name + "\" moves on to unknown state \"" + s.next + "\"");
      if (!s.next.empty() && s.clip && s.clip->Loop())
        problems.push_back(where + "state \"" + s.name + "\" loops, so it never moves on to \"" + s.next + "\"");
    }
    for (const AnimatorTransition& t : layer.transitions) {
      // Only the source may be kAnyState without a state behind it; a target has to be a real
      // state, as the layer must have one to enter.
      if (t.from != kAnyState && layer.FindState(t.from) < 0)
        problems.push_back(where + "transition on \"" + t.trigger + "\" leaves unknown state \"" + t.from + "\"");
      if (layer.FindState(t.to) < 0)
        problems.push_back(where + "transition on \"" + t.trigger + "\" goes to unknown state \"" + t.to + "\"");
    }
  }
  return problems;
}

}  // namespace grel
