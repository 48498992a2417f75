#pragma once
// A component with one field of every kind scene and template files support, for the reader's
// tests and its fuzz target.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Events.h"
#include "platform/core/Math.h"
#include "support/Recorder.h"

namespace grel::test {

enum class Style { Plain, Fancy, Wild };

// An asset kind of its own ("Strong" is the one asset of it).
struct Tint {
  static constexpr const char* kAssetKind = "tint";
  float strength = 0;
};

class AllKinds : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string text;
  Style style = Style::Plain;
  Vec2 size{0, 0};
  Vec3 offset{0, 0, 0};
  Color tint{1, 1, 1, 1};
  std::vector<int> numbers;
  std::array<float, 3> weights{0, 0, 0};
  std::vector<Ref<SceneObject>> targets;
  Ref<Transform> anchor;
  Ref<Recorder> recorder;
  Ref<SceneObject> prefab;
  std::shared_ptr<Tint> asset;
  EventList<> plain;
  EventList<int> withInt;
  EventList<Vec3> withVector;
};

// Registers AllKinds as "AllKinds" and the Tint asset "Strong" (idempotent).
void RegisterAllKinds();

}  // namespace grel::test
