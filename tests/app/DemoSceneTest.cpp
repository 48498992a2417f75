#include <gtest/gtest.h>

#include "app/DemoBehaviours.h"
#include "app/Registration.h"
#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"

namespace grel {
namespace {

// The demo scene file, end to end: file, registry, template copies, scheduled calls,
// an event bound in the file, routines and destruction.
TEST(DemoSceneTest, TheDemoSceneRunsFromItsFile) {
  Log::SetEcho(false);
  ResourceText::SetRoot(GREL_RESOURCE_DIR);
  TemplateStore::Clear();
  RegisterAllTypes();
  World world;
  world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
  world.SetBuildScenes(SceneFile::LoadBuildList());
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
  EXPECT_EQ(world.FindObjectsOfType<Blip>().size(), 2u);
  for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(counter->last, 6) << "the spawner stops at its limit";
  EXPECT_TRUE(world.FindObjectsOfType<Blip>().empty()) << "every blip destroyed itself";
  EXPECT_TRUE(Log::Contains("blips spawned: 6"));
  Log::SetEcho(true);
}

}  // namespace
}  // namespace grel
