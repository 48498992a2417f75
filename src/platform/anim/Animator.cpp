/*
 * Plays a controller's states into transforms. OnFrame runs Step, which lets Sync take on a
 * changed controller, moves each layer on in StepLayer and then writes the poses in Apply. The
 * triggers are shared by the layers, which are stepped in order, so a trigger used by one layer is
 * gone for those after it. Sync leaves the triggers and the rest poses alone, so what one
 * controller moved can still go back under the next.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace grel {
namespace {
// Follow-ups chained within one frame at most (clips of zero length could chain forever).
constexpr int kMaxFollowUps = 8;

// Whether writing q would leave the transform as it is. The transform keeps rotations
// normalised, and normalising again may move the last bit, so compare what it would store.
bool SameRotation(const Transform& t, const Quat& q) { return glm::normalize(q) == t.LocalRotation(); }

// CurrentStateName returns a reference, so its empty answer has to outlive the call.
const std::string& NoName() {
  static const std::string empty;
  return empty;
}
}  // namespace

// A trigger is held at most once, so setting it twice before a step still fires a single
// transition.
void Animator::SetTrigger(const std::string& trigger) {
  if (!IsTriggerSet(trigger)) triggers_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) { std::erase(triggers_, trigger); }

bool Animator::IsTriggerSet(std::string_view trigger) const {
  return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

// Keeps layers_ parallel to the layers of active_, so one index serves both. Controllers are
// compared by pointer: changing the one in use does not start it over.
void Animator::Sync() const {
  if (controller == active_) return;
  active_ = controller;
  layers_.clear();
  if (!active_) return;
  // Problems are only logged, once each time a controller is taken on; it is played all the same.
  for (const std::string& problem : active_->Problems())
    Log::Error("Animator on \"" + GetSceneObject().Name() + "\", controller \"" + active_->Name() + "\", " + problem);
  // State -1 marks a layer without states, which StepLayer and Apply skip. Other layers begin in
  // their first state at time 0.
  for (const AnimatorLayer& layer : active_->Layers())
    layers_.push_back(LayerState{layer.states.empty() ? -1 : 0, 0.0f});
}

const std::string& Animator::CurrentStateName(int layer) const {
  Sync();
  if (layer < 0 || layer >= int(layers_.size()) || layers_[layer].state < 0) return NoName();
  return active_->Layers()[layer].states[layers_[layer].state].name;
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
  // An empty name is refused because CurrentStateName answers with one when there is no state, and
  // the two would match.
  return !stateName.empty() && CurrentStateName(layer) == stateName;
}

std::vector<std::shared_ptr<AnimationClip>> Animator::CurrentClips(int layer) const {
  Sync();
  if (layer < 0 || layer >= int(layers_.size()) || layers_[layer].state < 0) return {};
  const auto& clip = active_->Layers()[layer].states[layers_[layer].state].clip;
  if (!clip) return {};
  return {clip};
}

float Animator::StateTime(int layer) const {
  Sync();
  if (layer < 0 || layer >= int(layers_.size())) return 0;
  return layers_[layer].time;
}

void Animator::OnEnable() { Sync(); }

void Animator::OnFrame() { Step(Time::FrameTime() * speed); }

void Animator::Step(float dt) {
  Sync();
  if (!active_) return;
  const auto& layers = active_->Layers();
  // A layer added to the controller after Sync took it on has no LayerState yet, hence the second
  // bound.
  for (std::size_t i = 0; i < layers.size() && i < layers_.size(); ++i) StepLayer(layers[i], layers_[i], dt);
  Apply();
}

void Animator::StepLayer(const AnimatorLayer& layer, LayerState& state, float dt) {
  if (state.state < 0) return;
  const std::string& current = layer.states[state.state].name;
  // Transitions are tried in the order they were added, and the first one with a set trigger and
  // an existing target ends the search, so a layer takes at most one per step. One that leads to
  // the current state starts it over.
  for (const AnimatorTransition& t : layer.transitions) {
    if ((t.from != AnimatorController::kAnyState && t.from != current) || !IsTriggerSet(t.trigger)) continue;
    // Consumed even when its target is missing (reported when the controller was taken on),
    // so a broken transition cannot fire again every frame.
    ResetTrigger(t.trigger);
    const int to = layer.FindState(t.to);
    if (to < 0) continue;
    state.state = to;
    state.time = 0;
    break;
  }

  state.time += dt * layer.states[state.state].speed;
  for (int hop = 0; hop < kMaxFollowUps; ++hop) {
    const AnimatorState& s = layer.states[state.state];
    if (!s.clip || s.clip->Loop() || s.next.empty() || state.time < s.clip->Length()) break;
    const int next = layer.FindState(s.next);
    if (next < 0) break;
    // The time played past the end carries into the next state, at that state's speed.
    const float overSeconds = s.speed > 0 ? (state.time - s.clip->Length()) / s.speed : 0.0f;
    // A 0.2 s jump at 0.15 with a step of 0.1 reaches 0.25, so the next state starts at 0.05 when
    // both speeds are 1.
    state.state = next;
    state.time = overSeconds * layer.states[next].speed;
  }

  // Looked up again, since the loop above may have changed the state.
  const AnimatorState& s = layer.states[state.state];
  if (!s.clip) return;
  // The time of a loop is stored wrapped, so it cannot grow until small steps are lost to
  // rounding. Other clips may run past their length; Apply clamps the time when it samples.
  if (s.clip->Loop()) state.time = s.clip->ClipTime(state.time);
  else state.time = std::max(state.time, 0.0f);
}

Transform* Animator::Target(const std::string& path) const {
  return path.empty() ? &GetTransform() : GetTransform().Find(path);
}

// Takes the pose on the first call for a path and property and returns that same pose from then
// on. It has to be called before the target is written, or an animated pose would be kept as the
// rest pose.
Animator::RestPose& Animator::RestFor(const std::string& path, ClipProperty property, const Transform& target) {
  for (RestPose& r : rest_)
    if (r.property == property && r.path == path) return r;
  const Vec3 vector = property == ClipProperty::LocalScale ? target.LocalScale() : target.LocalPosition();
  // This may move the entries, so a reference returned earlier holds only until the next call.
  rest_.push_back(RestPose{path, property, vector, target.LocalRotation(), false});
  return rest_.back();
}

void Animator::Apply() {
  // The marks are cleared before any layer writes, so that the last loop can tell which properties
  // no clip animated in this step.
  for (RestPose& r : rest_) r.touched = false;
  const auto& layers = active_->Layers();
  // Where two layers animate the same property, the later one replaces the earlier one's value.
  // Relative offsets of two layers do not add up, as each starts from the rest pose.
  for (std::size_t i = 0; i < layers.size() && i < layers_.size(); ++i) {
    if (layers_[i].state < 0) continue;
    const AnimationClip* clip = layers[i].states[layers_[i].state].clip.get();
    if (!clip) continue;
    const float t = clip->ClipTime(layers_[i].time);
    for (const ClipTrack& track : clip->Tracks()) {
      Transform* target = Target(track.path);
      // Targets are looked up by path in each step, so a child that is missing now is picked up
      // once it exists.
      if (!target) continue;
      RestPose& rest = RestFor(track.path, track.property, *target);
      rest.touched = true;
      const Vec3 v = track.Sample(t);
      switch (track.property) {
        case ClipProperty::LocalPosition: {
          // The offset is added to the rest pose and not to the current one, or it would pile up
          // frame by frame. A body resting at height 1 with a key of 0.08 stands at 1.08.
          const Vec3 p = clip->Relative() ? rest.vector + v : v;
          if (p != target->LocalPosition()) target->SetLocalPosition(p);
          break;
        }
        case ClipProperty::LocalEuler: {
          // With the offset on the right, it turns the target about its own axes as they lie in
          // the rest pose.
          const Quat q = clip->Relative() ? rest.rotation * math::FromEuler(v) : math::FromEuler(v);
          if (SameRotation(*target, q)) break;
          target->SetLocalRotation(q);
          break;
        }
        case ClipProperty::LocalScale: {
          const Vec3 s = clip->Relative() ? rest.vector * v : v;
          if (s != target->LocalScale()) target->SetLocalScale(s);
          break;
        }
      }
    }
  }
  // This runs in every step and entries are not removed, so a property moved once is held at its
  // rest pose while no clip animates it.
  for (const RestPose& r : rest_) {
    if (r.touched) continue;
    Transform* target = Target(r.path);
    if (!target) continue;
    switch (r.property) {
      case ClipProperty::LocalPosition:
        if (target->LocalPosition() != r.vector) target->SetLocalPosition(r.vector);
        break;
      case ClipProperty::LocalEuler:
        if (!SameRotation(*target, r.rotation)) target->SetLocalRotation(r.rotation);
        break;
      case ClipProperty::LocalScale:
        if (target->LocalScale() != r.vector) target->SetLocalScale(r.vector);
        break;
    }
  }
}

}  // namespace grel
