#pragma once
// A keyframed animation of transforms: tracks of local position, local Euler angles (degrees)
// or local scale, each for one object named by a path below the animated object ("" is the
// object itself, "Body" a child, "Body/Head" a grandchild). Values between keys are linear;
// before the first key and after the last the end values hold.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace grel {

enum class ClipProperty { LocalPosition, LocalEuler, LocalScale };

struct Keyframe {
  float time = 0;  // seconds from the start of the clip
  Vec3 value{0, 0, 0};
};

struct ClipTrack {
  std::string path;
  ClipProperty property = ClipProperty::LocalPosition;
  std::vector<Keyframe> keys;  // ordered by time

  Vec3 Sample(float time) const;
};

class AnimationClip {
 public:
  static constexpr const char* kAssetKind = "animation";

  // length in seconds; a looping clip starts over at its end, another one holds its last pose.
  AnimationClip(std::string name, float length, bool loop = false);
  static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false);

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }
  bool Loop() const { return loop_; }

  // A relative clip keys offsets from the pose its targets had before the animator first moved
  // them: positions and Euler angles are added to it, scales multiply it. One relative clip
  // thus serves every target wherever it was placed.
  bool Relative() const { return relative_; }
  AnimationClip& SetRelative(bool relative);

  // Adds a key to the track of that path and property (made on first use); a key at a time
  // already keyed replaces it.
  AnimationClip& Key(std::string_view path, ClipProperty property, float time, const Vec3& value);
  AnimationClip& PositionKey(std::string_view path, float time, const Vec3& value);
  AnimationClip& EulerKey(std::string_view path, float time, const Vec3& degrees);
  AnimationClip& ScaleKey(std::string_view path, float time, const Vec3& scale);

  const std::vector<ClipTrack>& Tracks() const { return tracks_; }
  const ClipTrack* FindTrack(std::string_view path, ClipProperty property) const;
  bool Animates(std::string_view path, ClipProperty property) const { return FindTrack(path, property) != nullptr; }

  // The time within the clip `elapsed` seconds after it started: wrapped round for a looping
  // clip, held between 0 and the length for another one.
  float ClipTime(float elapsed) const;

 private:
  std::string name_;
  float length_;
  bool loop_;
  bool relative_ = false;
  std::vector<ClipTrack> tracks_;
};

}  // namespace grel
