#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace grel {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
  Vec3 euler;
  Vec3 local;     // a local direction
  Vec3 expected;  // where it points in the world
};

TEST(TransformTest, EulerAnglesTurnZThenXThenYAndReadBackWithin0To360) {
  World world;
  Transform& t = world.CreateObject("T")->GetTransform();
  const EulerCase cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw: forward turns to the right
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch: forward tips down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll: right turns up
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x before y: still straight down
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z before y: right rolled up stays up
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z then x: right goes up, then pitches forward
  };
  for (const auto& c : cases) {
    t.SetEuler(c.euler);
    ExpectNear(t.DirectionToWorld(c.local), c.expected);
  }
  t.SetEuler({-30, 400, -90});
  ExpectNear(t.Euler(), {330, 40, 270});
  t.SetEuler({55, -90, 0});
  Vec3 back = t.Euler();
  ExpectNear(math::FromEuler(back) * Vec3(0, 0, 1), t.Forward());
  ExpectNear(t.Forward(), math::FromEuler({55, 270, 0}) * Vec3(0, 0, 1));
}

TEST(TransformTest, ParentingKeepsWorldPlacementUnlessAskedToKeepTheLocalOne) {
  World world;
  Transform& parent = world.CreateObject("P")->GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetEuler({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  Transform& a = world.CreateObject("A")->GetTransform();
  a.SetPosition({10, 0, 4});
  a.SetParent(&parent);
  ExpectNear(a.Position(), {10, 0, 4});
  ExpectNear(a.LocalPosition(), {-2, 0, 0});
  ExpectNear(a.LocalScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(parent.PointToLocal(a.Position()), a.LocalPosition());

  Transform& b = world.CreateObject("B")->GetTransform();
  b.SetLocalPosition({1, 0, 0});
  b.SetParent(&parent, false);
  ExpectNear(b.LocalPosition(), {1, 0, 0});
  ExpectNear(b.Position(), {10, 0, -2});  // x turned to -z by the parent's yaw, doubled

  parent.SetPosition({0, 0, 0});
  ExpectNear(b.Position(), {0, 0, -2});  // children follow their parent
  EXPECT_EQ(parent.ChildCount(), 2);
  EXPECT_EQ(parent.GetChild(1), &b);
  EXPECT_EQ(&b.Root(), &parent);
  b.SetSiblingIndex(0);
  EXPECT_EQ(parent.GetChild(0), &b);
  parent.SetParent(&b);
  EXPECT_EQ(parent.Parent(), nullptr) << "a parent inside its own subtree is refused";
}

TEST(TransformTest, AWorldRotationUnderATurnedParentIsTheWorldOne) {
  World world;
  Transform& parent = world.CreateObject("P")->GetTransform();
  parent.SetEuler({0, 90, 0});
  Transform& child = world.CreateObject("C", &parent)->GetTransform();
  child.SetEuler({90, 0, 0});  // a pitch in world terms
  ExpectNear(child.Forward(), {0, -1, 0});
  ExpectNear(child.Right(), {1, 0, 0});
  child.SetRotation(math::FromEuler({0, 0, 90}));  // a roll in world terms
  ExpectNear(child.Right(), {0, 1, 0});
  ExpectNear(child.Up(), {-1, 0, 0});
  ExpectNear(child.Forward(), {0, 0, 1});
}

TEST(TransformTest, MirroredScaleAndPointConversions) {
  World world;
  Transform& t = world.CreateObject("T")->GetTransform();
  t.SetLocalScale({-1, 1, -2});
  t.SetPosition({1, 2, 3});
  ExpectNear(t.PointToWorld({1, 1, 1}), {0, 3, 1});
  ExpectNear(t.PointToLocal({0, 3, 1}), {1, 1, 1});
  ExpectNear(t.VectorToWorld({1, 0, 1}), {-1, 0, -2});
  ExpectNear(t.DirectionToWorld({1, 0, 1}), {1, 0, 1});
  ExpectNear(t.WorldScale(), {-1, 1, -2});
  unsigned long long before = t.Version();
  t.SetLocalPosition({0, 0, 0});
  EXPECT_NE(t.Version(), before);
}

}  // namespace
}  // namespace grel
