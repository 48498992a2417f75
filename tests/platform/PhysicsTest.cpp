/*
 * Checks casts, trigger and contact notices, body motion and layer names by building small scenes
 * in a real World and stepping it. The main fixture joins a PhysicsSystem to a World, its helpers
 * create boxes and bodies, and tests then move transforms, run steps and compare cast results or
 * recorded notices with positions worked out by hand. Listener components write to a shared list
 * that outlives a single test, so it is cleared before each fixture test. Casts are often made
 * with no step after a change, because a cast has to see moves and switches at once, while notices
 * need a step. The layer name tests work on process-wide names, which they save and put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/LayerNames.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Body.h"

namespace grel {
namespace {

// Every notification any listener receives, as "receiver<-other" (trigger) or "receiver~other"
// (contact), in delivery order.
std::vector<std::string>& Heard() {
  // One list serves all listeners, so the order of lines across different receivers is kept as
  // well. Being static, it still holds the lines of the previous test until something clears it.
  static std::vector<std::string> heard;
  return heard;
}

// Records what it is told and can then act on the other object from inside the delivery. Both
// flags apply to triggers; a contact is just recorded.
class Listener : public Behaviour {
 public:
  std::vector<Contact> contacts;
  bool destroyOther = false;
  bool deactivateOther = false;
  void OnTriggerEntered(Collider& other) override {
    // The line is written before the flags are acted on, so the notice is on record whatever then
    // happens to the other object.
    Heard().push_back(GetSceneObject().Name() + "<-" + other.GetSceneObject().Name());
    if (destroyOther) GetWorld()->Destroy(&other.GetSceneObject());
    if (deactivateOther) other.GetSceneObject().SetActive(false);
  }
  void OnContactEntered(const Contact& c) override {
    Heard().push_back(GetSceneObject().Name() + "~" + c.object->Name());
    // Stored by value so that a test can look at the contact long after the step that delivered
    // it.
    contacts.push_back(c);
  }
};

// Compares axis by axis, so the tolerance applies to each component and not to the length of the
// difference. The checks are non-fatal, so one call can report all three axes.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Heard().clear();
    world.AddSystem(&physics);
  }
  void TearDown() override { Log::SetEcho(true); }

  // The position is a world position even under a parent: a child given {0, 0, -5} below a parent
  // at {0, 0, -5} sits exactly on it. With the default size the box reaches 0.5 to each side of
  // that point.
  SceneObject* Box(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}, int layer = 0, bool trigger = false,
                  Transform* parent = nullptr) {
    SceneObject* go = world.CreateObject(name, parent);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
  }
  // Gravity is off unless asked for, so a dynamic body in a test without it keeps the height it
  // was given.
  Body* AddBody(SceneObject* go, bool kinematic, bool gravity = false) {
    auto* rb = go->AddComponent<Body>();
    rb->isKinematic = kinematic;
    rb->useGravity = gravity;
    return rb;
  }
  // Name of the object hit, or "" for nothing.
  std::string Cast(Vec3 from, Vec3 to, std::uint32_t mask = Layers::kAll,
                   QueryTriggers triggers = QueryTriggers::Collide, CastHit* out = nullptr) {
    CastHit hit;
    const bool found = Physics::CastLine(from, to, hit, mask, triggers);
    // Copied out on a miss too, so a caller can check that a failed cast leaves no collider in the
    // hit.
    if (out) *out = hit;
    return found ? hit.object->Name() : "";
  }
  // Each frame is given exactly one physics step of time, so test lengths can be counted in steps.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(World::kPhysicsStep);
  }

  // Members are destroyed in reverse order of declaration, so this has to stay above world.
  PhysicsSystem physics;  // outlives the world
  World world;
};

// ---------------------------------------------------------------- casts

TEST_F(PhysicsTest, CastsReturnTheNearestHitWithWhereAndHowFar) {
  Box("A", {2, 0, 0});
  Box("B", {5, 0, 0});
  Box("C", {8, 0, 0});
  struct Case {
    Vec3 from, to;
    std::string hit;
    float distance;
    Vec3 normal;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, "A", 1.5f, {-1, 0, 0}},
      {{10, 0, 0}, {0, 0, 0}, "C", 1.5f, {1, 0, 0}},
      {{3.5f, 0, 0}, {10, 0, 0}, "B", 1.0f, {-1, 0, 0}},
      {{0, 0, 0}, {1.5f, 0, 0}, "A", 1.5f, {-1, 0, 0}},  // ends on the face
      {{0, 0, 0}, {1.4f, 0, 0}, "", 0, {}},
      {{2, 0, 0}, {10, 0, 0}, "B", 2.5f, {-1, 0, 0}},  // starts inside A: A is not hit
      {{2, 3, 0}, {2, -3, 0}, "A", 2.5f, {0, 1, 0}},
      {{0, 0.6f, 0}, {10, 0.6f, 0}, "", 0, {}},  // passes over them all
  };
  for (const Case& c : cases) {
    CastHit hit;
    const std::string what = "from (" + std::to_string(c.from.x) + ", " + std::to_string(c.from.y) + ")";
    // Fatal on purpose: a wrong miss would leave hit.object empty, and the lines below read
    // through it.
    ASSERT_EQ(Cast(c.from, c.to, Layers::kAll, QueryTriggers::Collide, &hit), c.hit) << what;
    if (c.hit.empty()) {
      EXPECT_FALSE(hit.collider) << what;
      continue;
    }
    EXPECT_EQ(hit.collider.Get(), hit.object->GetComponent<Collider>()) << what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << what;
    ExpectNear(hit.normal, c.normal, 1e-5f, what);
    // The expected point is rebuilt from the distance, for example (3.5, 0, 0) + (1, 0, 0) * 1.0 =
    // (4.5, 0, 0), so point and distance must agree.
    ExpectNear(hit.point, c.from + glm::normalize(c.to - c.from) * c.distance, 1e-5f, what);
  }

  // Ray casts take any direction length and stop at their distance.
  CastHit hit;
  // The direction has length 3, yet the distance is still 1.5 world units, not 0.5 of the
  // direction.
  ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {3, 0, 0}, hit));
  EXPECT_EQ(hit.object->Name(), "A");
  EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
  EXPECT_TRUE(Physics::CastRay({0, 0, 0}, {3, 0, 0}, hit, 1.5f));
  EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {3, 0, 0}, hit, 1.4f));
  // A zero direction points nowhere, so the answer is a miss even without a distance limit.
  EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 0}, hit));
}

// A box that the mask leaves out does not block the line: with layer 9 alone, the cast goes
// through Ground at x = 2 and reports Wall at x = 5. A mask of 0 matches nothing.
TEST_F(PhysicsTest, LayerMasksAndTheTriggerChoiceFilterCasts) {
  Box("Ground", {2, 0, 0}, {1, 1, 1}, 8);
  Box("Wall", {5, 0, 0}, {1, 1, 1}, 9);
  Box("Coin", {8, 0, 0}, {1, 1, 1}, 12, true);
  struct Case {
    std::uint32_t mask;
    QueryTriggers triggers;
    std::string hit;
  };
  const Case cases[] = {
      {Layers::kAll, QueryTriggers::Collide, "Ground"},
      {Layers::MaskOf(9), QueryTriggers::Collide, "Wall"},
      {Layers::MaskOf(9) | Layers::MaskOf(12), QueryTriggers::Collide, "Wall"},
      {Layers::MaskOf(12), QueryTriggers::Collide, "Coin"},
      {Layers::MaskOf(12), QueryTriggers::Ignore, ""},
      {Layers::MaskOf(0), QueryTriggers::Collide, ""},
      {0, QueryTriggers::Collide, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cast({0, 0, 0}, {10, 0, 0}, c.mask, c.triggers), c.hit) << "mask " << c.mask;
  CastHit hit;
  // The same filter given as a LayerMask, cast from the far end: Coin and Wall come first on the
  // line and are passed over.
  ASSERT_TRUE(Physics::CastLine({10, 0, 0}, {0, 0, 0}, hit, LayerMask{Layers::MaskOf(8)}));
  EXPECT_EQ(hit.object->Name(), "Ground");
}

// The first off and on has no step in between, so the casts themselves must notice the switch. The
// second lets a step run while the collider is off, and the cast after switching on must find it
// again before another step.
TEST_F(PhysicsTest, SwitchedOffCollidersAreMissedAtOnceAndHitAgainWhenBackOn) {
  SceneObject* parent = world.CreateObject("Parent");
  SceneObject* near = Box("Near", {2, 0, 0}, {1, 1, 1}, 0, false, &parent->GetTransform());
  Box("Far", {5, 0, 0});
  Steps(1);
  auto* collider = near->GetComponent<BoxCollider>();
  struct Case {
    std::string what;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"collider disabled", [&](bool on) { collider->SetEnabled(on); }},
      {"object inactive", [&](bool on) { near->SetActive(on); }},
      {"parent inactive", [&](bool on) { parent->SetActive(on); }},
  };
  for (const Case& c : cases) {
    c.set(false);
    EXPECT_EQ(Cast({0, 0, 0}, {10, 0, 0}), "Far") << c.what;
    c.set(true);
    EXPECT_EQ(Cast({0, 0, 0}, {10, 0, 0}), "Near") << c.what;
    // Off across a physics step: it leaves the world, and comes back when switched on.
    c.set(false);
    Steps(1);
    EXPECT_EQ(Cast({0, 0, 0}, {10, 0, 0}), "Far") << c.what;
    c.set(true);
    EXPECT_EQ(Cast({0, 0, 0}, {10, 0, 0}), "Near") << c.what;
  }
}

TEST_F(PhysicsTest, ACastSeesCollidersWhereTheirTransformsAreNow) {
  SceneObject* crate = Box("Crate", {2, 0, 0});
  SceneObject* rack = world.CreateObject("Rack");
  Box("Shelf", {0, 0, 1}, {1, 1, 1}, 0, false, &rack->GetTransform());
  Steps(1);

  // No step runs from here to the end of the test, so every result below comes from what the cast
  // itself picks up.
  crate->GetTransform().SetPosition({0, 0, -4});
  EXPECT_EQ(Cast({0, 0, 0}, {10, 0, 0}), "");
  EXPECT_EQ(Cast({0, 3, -4}, {0, -3, -4}), "Crate");

  // Moving or turning a parent moves its children's colliders.
  rack->GetTransform().SetPosition({6, 0, 0});
  EXPECT_EQ(Cast({6, 3, 1}, {6, -3, 1}), "Shelf");
  rack->GetTransform().SetEuler({0, 90, 0});  // local +z now points along world +x
  EXPECT_EQ(Cast({6, 3, 1}, {6, -3, 1}), "");
  // The shelf lies one unit along the rack's local z. With the rack at x = 6 and turned by 90
  // degrees, that puts it at (7, 0, 0), reaching from x = 6.5 to 7.5, which is why the probe at x
  // = 6 misses it.
  EXPECT_EQ(Cast({7, 3, 0}, {7, -3, 0}), "Shelf");

  // A collider created this frame is there at once.
  Box("New", {0, 0, 9});
  EXPECT_EQ(Cast({0, 3, 9}, {0, -3, 9}), "New");
}

TEST_F(PhysicsTest, CastsFollowMovesWhateverHappenedToTheCollidersBetweenThem) {
  // Two colliders on one transform: a move brings both along.
  SceneObject* pair = Box("Pair", {0, 0, 0});
  auto* second = pair->AddComponent<BoxCollider>();
  // The second box covers z from 2.5 to 3.5 while the first covers -0.5 to 0.5, so a vertical cast
  // at z = 3 or z = 0 tells them apart.
  second->center = {0, 0, 3};
  // A collider added to a transform that already moved this frame.
  SceneObject* late = world.CreateObject("Late");
  // A collider taken away: its transform keeps moving, the cast must not find it.
  SceneObject* gone = Box("Gone", {0, 0, -6});
  SceneObject* grandparent = world.CreateObject("Grandparent");
  SceneObject* middle = world.CreateObject("Middle", &grandparent->GetTransform());
  Box("Leaf", {0, 0, 0}, {1, 1, 1}, 0, false, &middle->GetTransform());
  Steps(1);

  pair->GetTransform().SetPosition({10, 0, 0});
  EXPECT_EQ(Cast({10, 3, 0}, {10, -3, 0}), "Pair");
  EXPECT_EQ(Cast({10, 3, 3}, {10, -3, 3}), "Pair");
  EXPECT_EQ(Cast({0, 3, 3}, {0, -3, 3}), "");

  late->GetTransform().SetPosition({20, 0, 0});
  // Added between two moves with no step, so the collider must end up at the later position, z =
  // 5, and leave nothing at the one it was created at.
  late->AddComponent<BoxCollider>();
  late->GetTransform().SetPosition({20, 0, 5});
  EXPECT_EQ(Cast({20, 3, 5}, {20, -3, 5}), "Late");
  EXPECT_EQ(Cast({20, 3, 0}, {20, -3, 0}), "");

  gone->GetTransform().SetPosition({30, 0, 0});
  world.Destroy(gone->GetComponent<BoxCollider>());
  // The transform moves both before and after the removal is asked for, so neither a pending move
  // nor a later one may bring the collider back.
  gone->GetTransform().SetPosition({31, 0, 0});
  Steps(1);
  EXPECT_EQ(Cast({31, 3, 0}, {31, -3, 0}), "");
  EXPECT_EQ(Cast({0, 3, -6}, {0, -3, -6}), "");

  // A move two levels up, after the step has taken the list.
  grandparent->GetTransform().SetPosition({0, 0, 40});
  EXPECT_EQ(Cast({0, 3, 40}, {0, -3, 40}), "Leaf");
  EXPECT_EQ(Cast({0, 3, 0}, {0, -3, 0}), "");
}

// Every box is one unit high and unscaled in y, so its top is at 0.5 and a cast from y = 5 hits
// after 4.5. The probes lie just inside and just outside the expected edges in x and z.
TEST_F(PhysicsTest, TurnedScaledAndMirroredBoxesAreHitWhereTheyAreDrawn) {
  struct Probe {
    float x, z;
    bool hit;
  };
  struct Case {
    std::string what;
    Vec3 euler, scale, center, size;
    Vec3 parentScale;
    std::vector<Probe> probes;  // vertical casts across the expected edges
  };
  // Half the diagonal of a 2 by 2 square, about 1.414. Turned by 45 degrees, its edge runs where x
  // + z = 1.414, so (0.69, 0.69) with a sum of 1.38 is inside and (0.72, 0.72) with 1.44 is
  // outside.
  const float corner = std::sqrt(2.0f);
  // Scale acts on the centre as well as the size. In the stretched case, centre 0.5 times -2 gives
  // -1 and width 1 becomes 2, so the box covers x from -2 to 0; a negative scale must not give a
  // negative extent.
  const Case cases[] = {
      {"long box turned a quarter",
       {0, 90, 0}, {1, 1, 1}, {0, 0, 0}, {4, 1, 1}, {1, 1, 1},
       {{0, 1.95f, true}, {0, 2.05f, false}, {0, -1.95f, true}, {0.45f, 0, true}, {0.55f, 0, false}}},
      {"square turned by 45 degrees",
       {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {2, 1, 2}, {1, 1, 1},
       {{corner - 0.02f, 0, true}, {corner + 0.02f, 0, false}, {0.69f, 0.69f, true}, {0.72f, 0.72f, false}}},
      {"mirrored in x with an off-centre box",
       {0, 0, 0}, {-1, 1, 1}, {1, 0, 0}, {1, 1, 1}, {1, 1, 1},
       {{-1.45f, 0, true}, {-0.55f, 0, true}, {-0.45f, 0, false}, {1, 0, false}}},
      {"mirrored and stretched",
       {0, 0, 0}, {-2, 1, 1}, {0.5f, 0, 0}, {1, 1, 1}, {1, 1, 1},
       {{-1.95f, 0, true}, {-0.05f, 0, true}, {0.05f, 0, false}, {-2.05f, 0, false}}},
      {"turned inside a mirrored parent",
       {0, 90, 0}, {1, 1, 1}, {0, 0, 0}, {2, 1, 1}, {1, 1, -1},
       {{0, -1.95f, true}, {0, -0.05f, true}, {0, 0.05f, false}, {0.45f, -1, true}, {0.55f, -1, false}}},
  };
  for (const Case& c : cases) {
    SceneObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetLocalScale(c.parentScale);
    SceneObject* go = world.CreateObject("Box", &parent->GetTransform());
    // Under the mirrored parent the child is offset by z = 1, which the parent's z scale of -1
    // turns into z = -1. Its two-unit length, turned along z, then covers -2 to 0; without the
    // offset, the mirroring could not be told from none.
    go->GetTransform().SetLocalPosition(c.parentScale.z < 0 ? Vec3(0, 0, 1) : Vec3(0));
    go->GetTransform().SetLocalEuler(c.euler);
    go->GetTransform().SetLocalScale(c.scale);
    auto* box = go->AddComponent<BoxCollider>();
    box->center = c.center;
    box->size = c.size;
    for (const Probe& p : c.probes) {
      CastHit hit;
      EXPECT_EQ(Cast({p.x, 5, p.z}, {p.x, -5, p.z}, Layers::kAll, QueryTriggers::Collide, &hit), p.hit ? "Box" : "")
          << c.what << " at x " << p.x << ", z " << p.z;
      if (p.hit) {
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << c.what;
        ExpectNear(hit.normal, {0, 1, 0}, 1e-5f, c.what);
      }
    }
    // The cases share the origin, so the old box goes with its parent and a step runs before the
    // next one is built.
    world.Destroy(parent);
    Steps(1);
  }
}

// ---------------------------------------------------------------- triggers and contacts

TEST_F(PhysicsTest, TriggerEnteredFiresOncePerOverlapAndAgainAfterLeavingOrMissingAStep) {
  SceneObject* coin = Box("Coin", {0, 0, 0}, {1, 1, 1}, 12, true);
  coin->AddComponent<Listener>();
  SceneObject* player = Box("Player", {-3, 0, 0});
  AddBody(player, true);
  player->AddComponent<Listener>();
  Steps(1);
  // Moves at most 0.25 per step and steps after each move, so the player cannot jump over the
  // one-unit coin. The last move is cut to what remains, and the small tolerance ends the loop in
  // spite of rounding.
  auto walkTo = [&](float x) {
    for (float at = player->GetTransform().Position().x; std::fabs(at - x) > 1e-4f;) {
      at += std::clamp(x - at, -0.25f, 0.25f);
      player->GetTransform().SetPosition({at, 0, 0});
      Steps(1);
    }
  };
  walkTo(-1.0f);  // faces touch: not yet an overlap
  EXPECT_TRUE(Heard().empty());
  // From -1 to 3 takes 16 steps, several of them inside the coin, yet each side hears just one
  // notice.
  walkTo(3.0f);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Coin<-Player", "Player<-Coin"}));

  Heard().clear();
  walkTo(0.0f);
  EXPECT_EQ(Heard().size(), 2u) << "coming back is a new overlap";

  // Switched off and on between two steps, the overlap goes on.
  Heard().clear();
  auto* collider = player->GetComponent<BoxCollider>();
  collider->SetEnabled(false);
  // The cast makes the physics side look at the collider while it is off, and even that must not
  // end the overlap; only a step may.
  EXPECT_EQ(Cast({-3, 0, 0}, {3, 0, 0}), "Coin");
  collider->SetEnabled(true);
  Steps(3);
  EXPECT_TRUE(Heard().empty());

  // Off for a whole step, it has left.
  collider->SetEnabled(false);
  Steps(1);
  collider->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Heard().size(), 2u);
}

// The hero has a body but no collider of its own, so what it hears comes from the colliders below
// it. Both parts overlap the spikes, the hat because it starts at y = 0 and the spikes reach up to
// 0.5.
TEST_F(PhysicsTest, NoticesReachBothCollidersObjectsAndTheBodysObjectOnceEach) {
  SceneObject* spikes = Box("Spikes", {0, 0, 0}, {2, 1, 2}, 11, true);
  spikes->AddComponent<Listener>();
  SceneObject* hero = world.CreateObject("Hero");
  hero->GetTransform().SetPosition({0, 0, -5});
  AddBody(hero, true);
  hero->AddComponent<Listener>();
  SceneObject* feet = Box("Feet", {0, 0, -5}, {1, 1, 1}, 10, false, &hero->GetTransform());
  feet->AddComponent<Listener>();
  Box("Hat", {0, 0.5f, -5}, {1, 1, 1}, 10, false, &hero->GetTransform());  // its own object has no listener
  Steps(1);

  hero->GetTransform().SetPosition({0, 0, 0});
  Steps(1);
  std::vector<std::string> heard = Heard();
  // Sorted because this test is about who hears what and how often, not about the order.
  std::sort(heard.begin(), heard.end());
  // The hero's object hears each of its two parts once; the feet hear their own overlap.
  EXPECT_EQ(heard, (std::vector<std::string>{"Feet<-Spikes", "Hero<-Spikes", "Hero<-Spikes", "Spikes<-Feet",
                                              "Spikes<-Hat"}));
}

// The lift's top is at 0.5, so the crate meets it there after falling two units and comes to rest
// with its centre at 1.0. Each side gets its own view of the contact, with the normal pointing
// towards the receiver.
TEST_F(PhysicsTest, ContactEnteredWhenADynamicBodyLandsOnAKinematicOne) {
  SceneObject* lift = Box("Lift", {0, 0, 0}, {4, 1, 4});
  AddBody(lift, true);
  auto* liftEars = lift->AddComponent<Listener>();
  SceneObject* crate = Box("Crate", {0.5f, 3, 0});
  AddBody(crate, false, true);
  auto* crateEars = crate->AddComponent<Listener>();
  Steps(100);

  // One entry after 100 steps also shows that resting on the lift is not reported again. Fatal,
  // since the first element is read below.
  ASSERT_EQ(crateEars->contacts.size(), 1u);
  ASSERT_EQ(liftEars->contacts.size(), 1u);
  const Contact& onCrate = crateEars->contacts[0];
  EXPECT_EQ(onCrate.collider, lift->GetComponent<Collider>());
  EXPECT_EQ(onCrate.object, lift);
  ExpectNear(onCrate.normal, {0, 1, 0}, 1e-3f, "normal towards the crate");
  EXPECT_NEAR(onCrate.point.y, 0.5f, 0.05f);
  // This is the other body's velocity minus the receiver's: the lift stands still and the crate
  // falls, so 0 minus a negative number gives a positive y.
  EXPECT_GT(onCrate.relativeVelocity.y, 1.0f) << "seen from the crate, the lift came up at it";
  ExpectNear(liftEars->contacts[0].normal, {0, -1, 0}, 1e-3f, "normal towards the lift");
  EXPECT_EQ(liftEars->contacts[0].collider, crate->GetComponent<Collider>());
  // The crate rests on the lift.
  EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.02f);
  EXPECT_NEAR(crate->GetTransform().Position().x, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, DragSlowsDynamicBodiesByItsFactorEachStep) {
  struct Case {
    float drag;
    int steps;
  };
  const Case cases[] = {{0, 5}, {1, 1}, {2.5f, 3}, {10, 7}, {50, 2}};
  for (const Case& c : cases) {
    SceneObject* puck = Box("Puck", {0, 0, 0});
    Body* rb = AddBody(puck, false);
    rb->drag = c.drag;
    rb->SetVelocity({0, 0, 10});
    Steps(c.steps);
    // Each step divides the speed by 1 + drag * step. With a step of 0.02, a drag of 50 halves it,
    // so two steps take 10 to 5 and then 2.5. This form stays positive for any drag, where
    // multiplying by 1 - drag * step would reach zero at 50.
    const float expected = 10.0f * std::pow(1.0f / (1.0f + c.drag * World::kPhysicsStep), float(c.steps));
    EXPECT_NEAR(rb->Velocity().z, expected, 1e-4f) << "drag " << c.drag;
    EXPECT_NEAR(rb->Velocity().x, 0.0f, 1e-6f);
    EXPECT_GT(puck->GetTransform().Position().z, 0.0f) << "written back";
    // Each puck starts at the origin, so the last one must be gone before the next is made, or the
    // two would overlap and push each other.
    world.Destroy(puck);
    Steps(1);
  }
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOneWithoutPassingThrough) {
  Box("Ground", {0, -5, 0}, {40, 10, 40});
  SceneObject* crate = Box("Crate", {0, 0.5f, 0});
  AddBody(crate, false, true);
  SceneObject* pusher = Box("Pusher", {-2, 0.5f, 0});
  AddBody(pusher, true);
  Steps(10);
  for (int i = 0; i < 80; ++i) {
    pusher->GetTransform().Translate({0.05f, 0, 0});  // 2.5 units per second
    Steps(1);
    const float gap = crate->GetTransform().Position().x - pusher->GetTransform().Position().x;
    // Two unit boxes that just touch are 1.0 apart between centres, so 0.9 allows a tenth of a
    // unit of overlap. It is checked at each step so that a crate passed through midway is noticed
    // where it happens.
    ASSERT_GT(gap, 0.9f) << "step " << i;
  }
  // The pusher goes from -2 by 80 * 0.05 to x = 2, so a crate still ahead of it must be past that
  // point.
  EXPECT_GT(crate->GetTransform().Position().x, 2.0f);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f) << "still on the ground";
}

// At 45 units per second a body covers 0.9 units in a step of 0.02, almost the full thickness of
// the ground and of the smaller rock. The ground's top is at 0, so a rock at rest has its centre
// at half its height.
TEST_F(PhysicsTest, FastBodiesStopOnGroundAtGameSpeeds) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  const float speeds[] = {5, 20, 45};
  for (float speed : speeds) {
    for (Vec3 size : {Vec3(1, 1, 1), Vec3(2, 2, 2)}) {
      SceneObject* rock = Box("Rock", {0, 4, 0}, size);
      Body* rb = AddBody(rock, false, true);
      rb->SetVelocity({0, -speed, 0});
      Steps(60);
      EXPECT_NEAR(rock->GetTransform().Position().y, size.y / 2, 0.05f) << "speed " << speed << ", size " << size.x;
      world.Destroy(rock);
      Steps(1);
    }
  }
}

// A standing collider is followed only when its transform moves: whatever happens to the ground
// under a resting body must still reach Bullet at the next step.
TEST_F(PhysicsTest, ABodyRestingOnGroundFallsWhenTheGroundIsMovedSwitchedOffOrDestroyed) {
  struct Case {
    const char* what;
    std::function<void(SceneObject&)> change;
  };
  const Case cases[] = {
      {"moved away", [](SceneObject& g) { g.GetTransform().SetPosition({30, -0.5f, 0}); }},
      {"its parent moved away", [](SceneObject& g) { g.GetTransform().Parent()->SetPosition({0, 0, 30}); }},
      {"switched off", [](SceneObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"destroyed", [this](SceneObject& g) { world.Destroy(&g); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* holder = world.CreateObject("Holder");
    // These boxes stand 40 units away in z, out of the rock's way, and share the ground's parent.
    // The ground is thus one of 51 standing colliders, and a move of the holder shifts them all.
    for (int i = 0; i < 50; ++i) Box("Far", {float(i) * 2, -0.5f, 40}, {1, 1, 1}, 0, false, &holder->GetTransform());
    SceneObject* ground = Box("Ground", {0, -0.5f, 0}, {4, 1, 4}, 0, false, &holder->GetTransform());
    SceneObject* rock = Box("Rock", {0, 2, 0});
    AddBody(rock, false, true);
    Steps(90);
    ASSERT_NEAR(rock->GetTransform().Position().y, 0.5f, 0.05f) << "resting on the ground";
    c.change(*ground);
    Steps(30);
    // The rock rested at 0.5, so this asks for a drop of more than one unit, far more than
    // settling could explain.
    EXPECT_LT(rock->GetTransform().Position().y, -0.5f) << "fell once the ground went";
    // The rock is not below the holder and has to be destroyed by itself. The step then clears the
    // scene for the next case.
    world.Destroy(holder);
    world.Destroy(rock);
    Steps(1);
  }
}

// Fields set in code on a collider that stays put are taken in within a sweep of the board.
TEST_F(PhysicsTest, SizeAndTriggerSetOnARestingColliderTakeEffectWithinAFewSteps) {
  std::vector<SceneObject*> row;
  // The cells are 2 apart and one wide, so a cast at x = 300 can meet Cell150 alone and one at x =
  // 120 Cell60 alone.
  for (int i = 0; i < 200; ++i) row.push_back(Box("Cell" + std::to_string(i), {float(i) * 2, 0, 0}));
  Steps(2);
  auto* grown = row[150]->GetComponent<BoxCollider>();
  grown->size = {1, 9, 1};
  row[60]->GetComponent<BoxCollider>()->isTrigger = true;
  // Size is a plain field, so writing it tells nobody, unlike a move or a switch, which a cast
  // sees at once. At y = 4 the cast passes above the old box, whose top is at 0.5, and would cross
  // the new one, which reaches 4.5.
  EXPECT_EQ(Cast({300, 4, -5}, {300, 4, 5}), "") << "not before a step has seen it";
  // Integer division makes this 6 + 2 = 8 steps.
  Steps(200 / 32 + 2);
  EXPECT_EQ(Cast({300, 4, -5}, {300, 4, 5}), "Cell150") << "the grown box is hit where it now reaches";
  EXPECT_EQ(Cast({120, 3, 0}, {120, -3, 0}, Layers::kAll, QueryTriggers::Ignore), "") << "a trigger now";
}

TEST_F(PhysicsTest, HandlersMayDestroyOrDeactivateTheOtherObjectMidDelivery) {
  SceneObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1}, 9, true);
  wall->AddComponent<Listener>()->destroyOther = true;
  SceneObject* net = Box("Net", {0, 0, 0}, {1, 1, 1}, 9, true);
  net->AddComponent<Listener>();
  SceneObject* bullet = Box("Bullet", {-5, 0, 0}, {0.5f, 0.5f, 0.5f}, 13);
  AddBody(bullet, true);
  bullet->AddComponent<Listener>();
  Steps(1);

  bullet->GetTransform().SetPosition({0, 0, 0});
  Steps(1);  // the wall destroys the bullet while the others are still to be told
  std::vector<std::string> heard = Heard();
  std::sort(heard.begin(), heard.end());
  // All four notices arrive although the wall asks for the bullet's destruction during delivery:
  // the object stays usable until the frame ends. Wall and Net overlap each other as well, but no
  // line between the two is expected.
  EXPECT_EQ(heard, (std::vector<std::string>{"Bullet<-Net", "Bullet<-Wall", "Net<-Bullet", "Wall<-Bullet"}));

  // Gone at the end of that frame: never reported or hit again.
  wall->GetComponent<Listener>()->destroyOther = false;
  Heard().clear();
  SceneObject* probe = Box("Probe", {0, 0, -5});
  AddBody(probe, true);
  probe->GetTransform().SetPosition({0, 0, 0});
  Steps(2);
  for (const std::string& line : Heard()) EXPECT_EQ(line.find("Bullet"), std::string::npos) << line;
  // Unsorted, so the order counts here: Wall before Net. The probe has no listener and adds no
  // line of its own, and the second step must add none either.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Wall<-Probe", "Net<-Probe"}));
  // Wall, Net and Probe all still stand at the origin on other layers, so only the mask for layer
  // 13 shows whether the bullet is gone.
  EXPECT_EQ(Cast({0, 5, 0}, {0, -5, 0}, Layers::MaskOf(13)), "");

  // Deactivating the other side mid-delivery is safe too, and it is out at once.
  Heard().clear();
  net->GetComponent<Listener>()->deactivateOther = true;
  SceneObject* second = Box("Second", {0, 0, -5}, {0.5f, 0.5f, 0.5f}, 13);
  AddBody(second, true);
  second->GetTransform().SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_FALSE(second->ActiveFlag());
  EXPECT_EQ(Cast({0, 5, 0}, {0, -5, 0}, Layers::MaskOf(13)), "");
}

// ---------------------------------------------------------------- joining and settings

TEST(PhysicsSystemJoin, CollidersMadeBeforeTheSystemAreTakenIn) {
  PhysicsSystem physics;
  World world;
  SceneObject* early = world.CreateObject("Early");
  early->AddComponent<BoxCollider>();
  world.AddSystem(&physics);
  CastHit hit;
  EXPECT_TRUE(Physics::CastLine({0, 3, 0}, {0, -3, 0}, hit));  // the first cast takes the world in
  EXPECT_EQ(hit.object.Get(), early);

  PhysicsSystem other;
  World second;
  SceneObject* late = second.CreateObject("Late");
  late->GetTransform().SetPosition({4, 0, 0});
  late->AddComponent<BoxCollider>();
  other.Attach(second);
  EXPECT_NE(second.FindSystem<PhysicsSystem>(), nullptr);
  // Early stands at the origin and Late at x = 4, so a hit here has to come from the second world
  // although the first system is still alive.
  EXPECT_TRUE(Physics::CastLine({4, 3, 0}, {4, -3, 0}, hit));
  EXPECT_EQ(hit.object.Get(), late);
}

TEST_F(PhysicsTest, CopiesCarryTheRegisteredFields) {
  // Must come before the copy, which carries over the fields that have been registered.
  RegisterPhysicsTypes();
  SceneObject* source = world.CreateObject("Cart");
  auto* box = source->AddComponent<BoxCollider>();
  box->center = {0, 1, 0};
  box->size = {2, 3, 4};
  box->isTrigger = true;
  auto* rb = source->AddComponent<Body>();
  rb->mass = 3;
  rb->drag = 0.5f;
  rb->isKinematic = true;
  rb->useGravity = false;
  SceneObject* copy = world.Copy(*source, {10, 0, 0}, Quat(1, 0, 0, 0));
  auto* copiedBox = copy->GetComponent<BoxCollider>();
  auto* copiedBody = copy->GetComponent<Body>();
  ASSERT_TRUE(copiedBox && copiedBody);
  EXPECT_EQ(copiedBox->center, box->center);
  EXPECT_EQ(copiedBox->size, box->size);
  EXPECT_TRUE(copiedBox->isTrigger);
  EXPECT_EQ(copiedBody->mass, 3);
  EXPECT_EQ(copiedBody->drag, 0.5f);
  EXPECT_TRUE(copiedBody->isKinematic);
  EXPECT_FALSE(copiedBody->useGravity);
  // The source covers x from -1 to 1, so only the copy can be hit at x = 10. It is a trigger,
  // which Cast includes by default, and it keeps the source's name.
  EXPECT_EQ(Cast({10, 5, 0}, {10, -5, 0}), "Cart");
}

// Layer names belong to the whole process, so each test here saves all 32 and puts them back for
// the tests that follow.
class LayerNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    for (int i = 0; i < 32; ++i) saved_[i] = Layers::LayerToName(i);
  }
  void TearDown() override {
    // Cleared first so that no name given by the test is left while the saved ones go back.
    Layers::ClearNames();
    for (int i = 0; i < 32; ++i) Layers::SetName(i, saved_[i]);
    Log::SetEcho(true);
  }
  std::string Write(const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / "grel-layers-test.yaml";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. The path is the same each time, so a file must be loaded before the next
    // call overwrites it.
    std::ofstream(path) << text;
    return path.string();
  }
  std::array<std::string, 32> saved_;
};

TEST_F(LayerNamesTest, TheProjectSettingsNameTheTileWorldLayers) {
  ASSERT_TRUE(LoadLayerNames(std::string(GREL_RESOURCE_DIR) + "/ProjectSettings/layers.yaml"));
  const std::pair<const char*, int> expected[] = {{"Default", 0}, {"UI", 5},        {"Ground", 8},
                                                  {"Barrier", 9}, {"Character", 10}, {"Hazard", 11},
                                                  {"Pickup", 12}, {"Projectile", 13}, {"Vehicle", 14},
                                                  {"Train", 15}};
  for (const auto& [name, layer] : expected) EXPECT_EQ(Layers::NameToLayer(name), layer) << name;
  EXPECT_EQ(Layers::Mask({"Ground", "Barrier"}), Layers::MaskOf(8) | Layers::MaskOf(9));
}

TEST_F(LayerNamesTest, BadFilesAreRefusedAndBadEntriesSkipped) {
  Layers::SetName(20, "Kept");
  // Three ways to be refused: a list where a mapping from number to name is needed, text that does
  // not parse, and a path that does not exist.
  EXPECT_FALSE(LoadLayerNames(Write("layers: [Ground, Barrier]\n")));
  EXPECT_FALSE(LoadLayerNames(Write("layers: {8: [unclosed\n")));
  EXPECT_FALSE(LoadLayerNames("/nonexistent/layers.yaml"));
  EXPECT_EQ(Layers::NameToLayer("Kept"), 20) << "a refused file changes nothing";

  // One bad entry does not fail the file: 40 is beyond the last layer, 31, x is not a number, and
  // the second Ground repeats a name already given to 8. Water comes after all of them and must
  // still be read.
  EXPECT_TRUE(LoadLayerNames(Write("layers:\n  8: Ground\n  40: TooHigh\n  x: Bad\n  9: Ground\n  3: Water\n")));
  EXPECT_EQ(Layers::NameToLayer("Ground"), 8);
  EXPECT_EQ(Layers::NameToLayer("TooHigh"), -1);
  // The first use of a name wins, so layer 9 stays unnamed instead of taking Ground away from 8.
  EXPECT_EQ(Layers::LayerToName(9), "");
  EXPECT_EQ(Layers::NameToLayer("Water"), 3);
  // The file does not mention layer 0, yet it still answers to Default after the names are
  // replaced.
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Kept"), -1) << "the file replaces the names";
}

}  // namespace
}  // namespace grel
