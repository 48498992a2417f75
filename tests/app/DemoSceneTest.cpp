#include <gtest/gtest.h>

#include "app/DemoBehaviours.h"
#include "support/GameWorld.h"

namespace grel {
namespace {

// The demo scene file, end to end: file, registry, template copies, scheduled calls,
// an event bound in the file, routines and destruction.
TEST(DemoSceneTest, TheDemoSceneRunsFromItsFile) {
  test::GameWorld game;
  World& world = game.world;
  ASSERT_FALSE(world.BuildScenes().empty());
  ASSERT_TRUE(world.LoadSceneNow("Demo"));

  auto* counter = world.FindByName("Counter")->GetComponent<Counter>();
  Transform& turntable = world.FindByName("Turntable")->GetTransform();
  // Started in the first frame, the spawner's calls fall due at 0.5 s and 1 s after it.
  for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(counter->last, 1);
  world.Frame(1.0 / 60);
  EXPECT_EQ(counter->last, 2);
  EXPECT_NEAR(turntable.Euler().y, 45.0f + 30.0f * 61 / 60, 0.05f) << "45 degrees plus 30 per second";
  EXPECT_EQ(world.FindComponents<Blip>().size(), 2u);
  for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(counter->last, 6) << "the spawner stops at its limit";
  EXPECT_TRUE(world.FindComponents<Blip>().empty()) << "every blip destroyed itself";
  EXPECT_TRUE(Log::Contains("blips spawned: 6"));
}

}  // namespace
}  // namespace grel
