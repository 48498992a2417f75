/*
 * Tests how components that must exist once register themselves, and how an object made on first
 * use is shared. The fixture clears both static instance references before each of its tests,
 * because statics outlive the world that a test fills. Tests add named objects, step frames or
 * load a scene, then look objects up by name to see which survived. Destroying a duplicate and
 * changing scenes show their result after a further frame, so a frame comes before those checks.
 */
#include <gtest/gtest.h>

#include "platform/core/SingleInstance.h"
#include "platform/data/FieldCodec.h"
#include "tileworld/Singleton.h"

namespace grel {
namespace {

class Service : public Behaviour {
 public:
  static inline Ref<Service> instance;
  bool isPersistant = true;
  void OnCreate() override { RegisterFirstInstance(*this, instance, isPersistant); }
};

class Generic : public Singleton<Generic> {};

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Service::instance.Reset();
    Generic::instance.Reset();
    world.SetSceneSource([](World&, const std::string&) { return true; });
  }
  SceneObject* Make(const char* name) { return world.CreateObject(name); }
  World world;
};

TEST_F(SingleInstanceTest, TheFirstServiceWinsAndSurvivesSceneLoads) {
  Service* first = Make("First")->AddComponent<Service>();
  SceneObject* second = Make("Second");
  second->AddComponent<Service>();
  EXPECT_EQ(Service::instance.Get(), first);
  world.Frame(0.01);
  EXPECT_EQ(world.FindByName("Second"), nullptr) << "the duplicate destroys its own object";
  world.LoadScene("Next");
  world.Frame(0.01);
  EXPECT_EQ(world.FindByName("First"), &first->GetSceneObject());
  (void)second;
}

TEST_F(SingleInstanceTest, ANonPersistentServiceDiesWithItsScene) {
  SceneObject* go = Make("Local");
  // OnCreate reads isPersistant, so the flag must be cleared before it runs. Adding the component
  // to an inactive object puts registration off until SetActive(true).
  go->SetActive(false);
  go->AddComponent<Service>()->isPersistant = false;
  go->SetActive(true);
  world.LoadScene("Next");
  world.Frame(0.01);
  EXPECT_FALSE(Service::instance);
}

TEST_F(SingleInstanceTest, GenericSingletonLetsTheLastWinUnlessPersistent) {
  Generic* a = Make("A")->AddComponent<Generic>();
  Generic* b = Make("B")->AddComponent<Generic>();
  EXPECT_EQ(Generic::instance.Get(), b);
  world.Frame(0.01);
  EXPECT_NE(world.FindByName("A"), nullptr) << "a non-persistent duplicate is not destroyed";

  Generic::instance.Reset();
  SceneObject* p = Make("P");
  p->SetActive(false);
  p->AddComponent<Generic>()->isPersistant = true;
  p->SetActive(true);
  // P is persistent and already holds the reference, so Q must yield to it, unlike B, which
  // replaced the non-persistent A above.
  SceneObject* q = Make("Q");
  q->SetActive(false);
  q->AddComponent<Generic>()->isPersistant = true;
  q->SetActive(true);
  EXPECT_EQ(&Generic::instance->GetSceneObject(), p);
  world.Frame(0.01);
  EXPECT_EQ(world.FindByName("Q"), nullptr);
  EXPECT_TRUE(world.IsKeptAcrossScenes(*p));
  (void)a;
}

TEST(LazyInstanceTest, CreatedOnceOnFirstUse) {
  struct Thing {
    int uses = 0;
  };
  Thing* first = &LazyInstance<Thing>::Instance();
  // The instance lasts for the whole process, so the count is compared with its earlier value and
  // repeated runs still pass.
  int before = first->uses;
  LazyInstance<Thing>::Instance().uses++;
  LazyInstance<Thing>::Instance().uses++;
  EXPECT_EQ(&LazyInstance<Thing>::Instance(), first);
  EXPECT_EQ(LazyInstance<Thing>::Instance().uses, before + 2);
}

}  // namespace
}  // namespace grel
