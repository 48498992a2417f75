/*
 * Stores keyframes in tracks and reads them back at a given time. Key keeps a track's keys ordered
 * and free of equal times, and Sample relies on that order for its binary search. ClipTime turns
 * the time since the start into the time within the clip at which the tracks are to be sampled.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace grel {

Vec3 ClipTrack::Sample(float time) const {
  if (keys.empty()) return Vec3(0);
  if (time <= keys.front().time) return keys.front().value;
  // This test also keeps the search below from ending at keys.end(), so `after` can be
  // dereferenced.
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; the one before it exists since time is past the first key.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *after;
  const Keyframe& a = *(after - 1);
  const float span = b.time - a.time;
  // With keys of 0 at 0 s and 0.9 at 0.3 s, time 0.1 gives f = 1/3 and the value 0.3.
  const float f = span > 0 ? (time - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * f;
}

// A negative length becomes 0, for which ClipTime answers 0 without dividing by it.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length > 0 ? length : 0), loop_(loop) {}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
  return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

AnimationClip& AnimationClip::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

AnimationClip& AnimationClip::Key(std::string_view path, ClipProperty property, float time, const Vec3& value) {
  auto track = std::find_if(tracks_.begin(), tracks_.end(),
                            [&](const ClipTrack& t) { return t.path == path && t.property == property; });
  if (track == tracks_.end()) {
    // Adding a track may move the others in memory, so the iterator is taken anew, and pointers
    // got earlier from FindTrack must not be used any more.
    tracks_.push_back(ClipTrack{std::string(path), property, {}});
    track = tracks_.end() - 1;
  }
  auto& keys = track->keys;
  auto at = std::lower_bound(keys.begin(), keys.end(), time, [](const Keyframe& k, float t) { return k.time < t; });
  // Times are compared exactly: two that differ only by rounding become two keys.
  if (at != keys.end() && at->time == time) at->value = value;
  else keys.insert(at, Keyframe{time, value});
  return *this;
}

AnimationClip& AnimationClip::PositionKey(std::string_view path, float time, const Vec3& value) {
  return Key(path, ClipProperty::LocalPosition, time, value);
}

AnimationClip& AnimationClip::EulerKey(std::string_view path, float time, const Vec3& degrees) {
  return Key(path, ClipProperty::LocalEuler, time, degrees);
}

AnimationClip& AnimationClip::ScaleKey(std::string_view path, float time, const Vec3& scale) {
  return Key(path, ClipProperty::LocalScale, time, scale);
}

const ClipTrack* AnimationClip::FindTrack(std::string_view path, ClipProperty property) const {
  for (const ClipTrack& t : tracks_)
    if (t.path == path && t.property == property) return &t;
  return nullptr;
}

float AnimationClip::ClipTime(float elapsed) const {
  if (length_ <= 0) return 0;
  if (!loop_) return std::clamp(elapsed, 0.0f, length_);
  // fmod keeps the sign of `elapsed`, hence the correction below. For a length of 1.6, 2.0 gives
  // 0.4, -0.4 gives 1.2, and 1.6 itself gives 0.
  float t = std::fmod(elapsed, length_);
  return t < 0 ? t + length_ : t;
}

}  // namespace grel
