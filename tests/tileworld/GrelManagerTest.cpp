/*
 * Calls the manager's operations directly and checks that each leaves its line in the log and
 * reaches its listeners, and that a second manager gives way to the first. The log's capture and
 * the manager's instance are static, so the fixture empties both before it creates a manager of
 * its own.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tileworld/GrelManager.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {

class GrelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTileWorldTypes();
    Log::SetEcho(false);
    Log::ClearCapture();
    // An instance left from an earlier test would make the new manager the later one, and a later
    // manager destroys itself.
    GrelManager::instance.Reset();
    manager = world.CreateObject("GrelManager")->AddComponent<GrelManager>();
  }
  void TearDown() override { Log::SetEcho(true); }
  World world;
  GrelManager* manager = nullptr;
};

TEST_F(GrelManagerTest, EachOperationLogsItsLineThenRaisesItsEvent) {
  // All listeners write to one list, so a single comparison catches an event that is missing,
  // raised twice or out of order. Each puts in one part of its argument: the pot at (1, 4, 2)
  // gives its y and becomes "pot 4".
  std::vector<std::string> got;
  manager->nextLevelEvents.AddListener([&] { got.push_back("next"); });
  manager->potSmashEvents.AddListener([&](Vec3 p) { got.push_back("pot " + std::to_string(int(p.y))); });
  manager->coinPickupEvents.AddListener([&](Vec3 p) { got.push_back("coin " + std::to_string(int(p.x))); });
  manager->lifeLostEvents.AddListener([&](int lives) { got.push_back("lives " + std::to_string(lives)); });
  manager->playerDeadEvents.AddListener([&] { got.push_back("dead"); });
  manager->EndLevel();
  manager->SmashPot({1, 4, 2});
  manager->PickupCoin({3, 0, 0});
  manager->PlayerLifeLost(2);
  manager->PlayerDead();
  EXPECT_EQ(got, (std::vector<std::string>{"next", "pot 4", "coin 3", "lives 2", "dead"}));
  const char* lines[] = {"Go to next level", "Pot smashed", "Coin picked up",
                         "Player loses a life and now has 2 lives", "Player Dead"};
  for (const char* line : lines) EXPECT_TRUE(Log::Contains(line)) << line;
}

TEST_F(GrelManagerTest, WithoutListenersOnlyTheLogLineHappens) {
  manager->PlayerDead();
  EXPECT_TRUE(Log::Contains("Player Dead"));
}

TEST_F(GrelManagerTest, ALaterManagerDestroysItselfAndItsListenersAreNeverCalled) {
  // The source accepts every scene name and builds nothing, so whatever is found after the load
  // has survived it.
  world.SetSceneSource([](World&, const std::string&) { return true; });
  world.LoadScene("Next");
  world.Frame(0.01);
  int calls = 0;
  SceneObject* second = world.CreateObject("GrelManager2");
  // The object is kept inactive until its listener is in place; the manager wakes when it is
  // switched on and then finds the first one.
  second->SetActive(false);
  auto* late = second->AddComponent<GrelManager>();
  late->playerDeadEvents.AddListener([&] { ++calls; });
  second->SetActive(true);
  // The later manager is gone after this frame, so its pointer is not used again.
  world.Frame(0.01);
  EXPECT_EQ(GrelManager::instance.Get(), manager) << "the first one survived the scene load";
  EXPECT_EQ(world.FindByName("GrelManager2"), nullptr);
  GrelManager::instance->PlayerDead();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace grel
