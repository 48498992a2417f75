#pragma once
// A hand-made board: pattern templates laid end to end along -z under this object, the way the
// level mode lays them (the first one's near end at the object's origin), for scenes that show a
// chosen board rather than one drawn from the library (the Sandbox, the pattern preview). The
// tiles initialise themselves before their first frame.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace grel {

class PatternStrip : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> patterns;  // laid when the strip wakes up, in this order

  void OnCreate() override;
  // Lays a copy of `pattern` after the ones laid so far and returns it (named as the template).
  SceneObject* Add(const SceneObject& pattern);
  // Destroys every copy laid so far, their bullets and tiles' models given back to the pool
  // first; the next one starts at the origin again.
  void Clear();
  // Rows laid so far.
  float Length() const { return -edge_; }

 private:
  float edge_ = 0;  // row of the edge where the next pattern begins
  std::vector<Ref<SceneObject>> laid_;
};

}  // namespace grel
