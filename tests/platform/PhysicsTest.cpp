#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"

#include <filesystem>
#include "platform/physics/Rigidbody.h"

namespace grel {
namespace {

// Counts what it is told.
class Listener : public Behaviour {
 public:
  static inline std::vector<std::string> journal;  // outlives destroyed listeners
  std::vector<std::string> triggers, contacts;
  bool destroyOther = false;
  void OnTriggerEntered(Collider& other) override {
    triggers.push_back(other.GetGameObject().Name());
    journal.push_back(GetGameObject().Name() + "<-" + other.GetGameObject().Name());
    if (destroyOther) GetWorld()->Destroy(&other.GetGameObject());
  }
  void OnContactEntered(const Contact& c) override { contacts.push_back(c.gameObject->Name()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { physics.Attach(world); }
  BoxCollider* Box(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}, int layer = 0, bool trigger = false) {
    GameObject* go = world.CreateObject(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  std::string Hit(Vec3 from, Vec3 to, std::uint32_t mask = Layers::kAll, RaycastHit* out = nullptr) {
    RaycastHit hit;
    if (!Physics::Linecast(from, to, hit, mask)) return "";
    if (out) *out = hit;
    return hit.gameObject->Name();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(0.02);
  }
  PhysicsSystem physics;
  World world;
};

TEST_F(PhysicsTest, TheNearestHitWinsAndMasksFilter) {
  Box("Far", {0, 0, 6});
  Box("Near", {0, 0, 3}, {1, 1, 1}, 9);
  RaycastHit hit;
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 10}, Layers::kAll, &hit), "Near");
  EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
  EXPECT_NEAR(hit.point.z, 2.5f, 0.02f);
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 10}, Layers::MaskOf(0)), "Far");
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 2}), "") << "a line that stops short hits nothing";
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 10}, Layers::MaskOf(3)), "");
  RaycastHit ray;
  EXPECT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, ray));
  EXPECT_EQ(ray.gameObject->Name(), "Far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, ray, 3.0f));
}

TEST_F(PhysicsTest, SwitchedOffCollidersAreMissedAtOnce) {
  BoxCollider* near = Box("Near", {0, 0, 3});
  Box("Far", {0, 0, 6});
  near->SetEnabled(false);
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 10}), "Far");
  near->SetEnabled(true);
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 10}), "Near");
  near->GetGameObject().SetActive(false);
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 10}), "Far");
  near->GetGameObject().SetActive(true);
  world.Destroy(&near->GetGameObject());
  world.Frame(0.01);
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 10}), "Far") << "a destroyed collider leaves the world";
}

TEST_F(PhysicsTest, CastsSeeCollidersWhereTheyAreNow) {
  BoxCollider* box = Box("Mover", {0, 0, 3});
  box->GetTransform().SetPosition({5, 0, 3});
  EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 10}), "");
  EXPECT_EQ(Hit({5, 0, 0}, {5, 0, 10}), "Mover");
  GameObject* parent = world.CreateObject("Parent");
  box->GetTransform().SetParent(&parent->GetTransform());
  parent->GetTransform().SetPosition({0, 4, 0});
  EXPECT_EQ(Hit({5, 4, 0}, {5, 4, 10}), "Mover") << "moving a parent moves the box";
}

TEST_F(PhysicsTest, RotatedAndMirroredBoxesAreHitWhereTheyAreDrawn) {
  BoxCollider* wide = Box("Wide", {0, 0, 0}, {4, 1, 1});
  wide->GetTransform().SetEuler({0, 90, 0});  // now 4 long in z, 1 wide in x
  EXPECT_EQ(Hit({0.8f, 0, -5}, {0.8f, 0, 5}), "");
  EXPECT_EQ(Hit({0.3f, 0, -5}, {0.3f, 0, 5}), "Wide");
  RaycastHit hit;
  Hit({0, 0, -5}, {0, 0, 5}, Layers::kAll, &hit);
  EXPECT_NEAR(hit.point.z, -2.0f, 0.02f);

  BoxCollider* mirrored = Box("Mirrored", {10, 0, 0});
  mirrored->center = {1, 0, 0};
  mirrored->GetTransform().SetLocalScale({-2, 1, 1});  // the centre lands at x = 8, 2 wide
  EXPECT_EQ(Hit({8, 0, -5}, {8, 0, 5}), "Mirrored");
  EXPECT_EQ(Hit({7.2f, 0, -5}, {7.2f, 0, 5}), "Mirrored");
  EXPECT_EQ(Hit({6.8f, 0, -5}, {6.8f, 0, 5}), "");
  EXPECT_EQ(Hit({10.5f, 0, -5}, {10.5f, 0, 5}), "");
}

TEST_F(PhysicsTest, TriggerEnteredFiresOncePerOverlapStartAndAgainAfterLeaving) {
  Box("Coin", {0, 0, 0}, {1, 1, 1}, 0, true);
  BoxCollider* walker = Box("Walker", {-3, 0, 0});
  auto* rb = walker->GetGameObject().AddComponent<Rigidbody>();
  rb->isKinematic = true;
  auto* listener = walker->GetGameObject().AddComponent<Listener>();
  Steps(2);
  EXPECT_TRUE(listener->triggers.empty());
  walker->GetTransform().SetPosition({0.2f, 0, 0});
  Steps(5);
  EXPECT_EQ(listener->triggers, std::vector<std::string>{"Coin"}) << "once for the whole overlap";
  walker->GetTransform().SetPosition({-3, 0, 0});
  Steps(2);
  walker->GetTransform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_EQ(listener->triggers.size(), 2u) << "coming back fires again";

  // Two static volumes never notify: one side needs a rigid body.
  BoxCollider* plate = Box("Plate", {20, 0, 0}, {1, 1, 1}, 0, true);
  auto* plateListener = plate->GetGameObject().AddComponent<Listener>();
  Box("Rock", {20.2f, 0, 0});
  Steps(3);
  EXPECT_TRUE(plateListener->triggers.empty());
}

TEST_F(PhysicsTest, NotificationsReachTheRigidBodyObjectAndSurviveDestruction) {
  GameObject* player = world.CreateObject("Player");
  player->AddComponent<Rigidbody>()->isKinematic = true;
  auto* playerListener = player->AddComponent<Listener>();
  playerListener->destroyOther = true;
  GameObject* part = world.CreateObject("Part", &player->GetTransform());
  part->AddComponent<BoxCollider>()->isTrigger = true;
  auto* partListener = part->AddComponent<Listener>();
  BoxCollider* spike = Box("Spike", {0, 0, 0});
  spike->GetGameObject().AddComponent<Listener>();
  Listener::journal.clear();
  world.Frame(0.02);
  // The body's object hears it too; the spike hears it although destroyed meanwhile.
  EXPECT_EQ(Listener::journal, (std::vector<std::string>{"Part<-Spike", "Player<-Spike", "Spike<-Part"}));
  Steps(3);
  EXPECT_EQ(world.FindByName("Spike"), nullptr);
  EXPECT_EQ(partListener->triggers.size(), 1u) << "a destroyed collider is never reported again";
}

TEST_F(PhysicsTest, ADynamicBodyMeetsAndIsPushedByAKinematicOne) {
  physics.SetGravity({0, 0, 0});
  BoxCollider* ball = Box("Ball", {0, 0, 0});
  auto* ballBody = ball->GetGameObject().AddComponent<Rigidbody>();
  auto* ballListener = ball->GetGameObject().AddComponent<Listener>();
  BoxCollider* pusher = Box("Pusher", {-2, 0, 0});
  pusher->GetGameObject().AddComponent<Rigidbody>()->isKinematic = true;
  Steps(1);
  for (int i = 0; i < 40; ++i) {
    pusher->GetTransform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(ballListener->contacts, std::vector<std::string>{"Pusher"});
  EXPECT_GT(ball->GetTransform().Position().x, 1.5f) << "pushed along";
  EXPECT_GT(ballBody->Velocity().x, 0.5f);
  EXPECT_GE(ball->GetTransform().Position().x - pusher->GetTransform().Position().x, 0.9f) << "not pushed through";
}

TEST_F(PhysicsTest, DragSlowsByOneOverOnePlusDragTimesStep) {
  physics.SetGravity({0, 0, 0});
  BoxCollider* box = Box("Sled", {0, 10, 0});
  auto* rb = box->GetGameObject().AddComponent<Rigidbody>();
  rb->drag = 2;
  rb->SetVelocity({10, 0, 0});
  world.Frame(0.0);
  double expected = 10;
  for (int i = 1; i <= 5; ++i) {
    Steps(1);
    expected /= 1.0 + 2.0 * 0.02;
    EXPECT_NEAR(rb->Velocity().x, expected, 1e-3) << "step " << i;
  }
  rb->useGravity = true;
  rb->drag = 0;
  physics.SetGravity({0, -10, 0});
  Steps(1);
  EXPECT_NEAR(rb->Velocity().y, -0.2f, 1e-3f);
}

TEST_F(PhysicsTest, ADynamicBodyRestsOnStaticGround) {
  Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  BoxCollider* crate = Box("Crate", {0, 3, 0});
  crate->GetGameObject().AddComponent<Rigidbody>();
  auto* listener = crate->GetGameObject().AddComponent<Listener>();
  Steps(150);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(listener->contacts, std::vector<std::string>{"Ground"});
}

}  // namespace
}  // namespace grel

namespace grel {
namespace {

TEST(LayerNamesTest, NamesComeFromTheProjectSettingsFileAndBuildMasks) {
  Layers::ClearNames();
  ASSERT_TRUE(LoadLayerNames(std::filesystem::path(GREL_RESOURCE_DIR) / "ProjectSettings" / "layers.yaml"));
  EXPECT_EQ(Layers::NameToLayer("Ground"), 8);
  EXPECT_EQ(Layers::LayerToName(9), "Barrier");
  EXPECT_EQ(Layers::Mask({"Ground", "Barrier"}), (1u << 8) | (1u << 9));
  EXPECT_EQ(Layers::NameToLayer("Nothing"), -1);
  EXPECT_FALSE(LoadLayerNames("/no/such/layers.yaml"));
}

}  // namespace
}  // namespace grel
