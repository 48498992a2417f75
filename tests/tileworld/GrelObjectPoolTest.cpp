/*
 * Exercises a pool that hands out copies of a template, parks them under its own transform when
 * they are released, and reuses them by template name. The fixture builds a new world with one
 * pool and one template called "Ground"; the tests then call SpawnObject and ReleaseObject and
 * look at parents, active flags and the myPool list. A copy is free once it is inactive in the
 * tree, whether through its own flag or a parent's. The pool instance is static and outlives each
 * test's world, so it has to be cleared before a pool is added.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {

class GrelObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTileWorldTypes();
    GrelObjectPool::instance.Reset();
    pool = world.CreateObject("Pool")->AddComponent<GrelObjectPool>();
    prefab = world.CreateObject("Ground");
    prefab->SetActive(false);  // stands in for a template: never handed out itself
    prefab->SetActive(true);
  }
  World world;
  GrelObjectPool* pool = nullptr;
  SceneObject* prefab = nullptr;
};

TEST_F(GrelObjectPoolTest, SpawnsCopiesNamedAfterTheTemplateAndReusesTheLastFreeOne) {
  Transform* first = pool->SpawnObject(&prefab->GetTransform());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSceneObject().Name(), "Ground");
  EXPECT_NE(first, &prefab->GetTransform());
  EXPECT_EQ(pool->myPool["Ground"].size(), 1u);
  // The test has not activated the first copy, yet it counts as taken: a new copy is in use from
  // the moment it is made.
  Transform* second = pool->SpawnObject(&prefab->GetTransform());
  EXPECT_NE(second, first) << "the first copy is still in use";

  SceneObject* parent = world.CreateObject("Parent");
  second->SetParent(&parent->GetTransform());
  // The list holds first, then second, and both are now free, so the next spawn tells which end is
  // searched from.
  pool->ReleaseObject(first);
  pool->ReleaseObject(second);
  EXPECT_EQ(first->Parent(), &pool->GetTransform());
  EXPECT_FALSE(first->GetSceneObject().ActiveFlag());
  Transform* again = pool->SpawnObject(&prefab->GetTransform());
  EXPECT_EQ(again, second) << "the last free copy in the list";
  EXPECT_EQ(again->Parent(), nullptr);
  EXPECT_FALSE(again->GetSceneObject().ActiveFlag()) << "the caller activates it";
  EXPECT_EQ(pool->myPool["Ground"].size(), 2u);
}

TEST_F(GrelObjectPoolTest, ACopyTakenAgainKeepsItsWorldPlacementThoughThePoolMovedAndScaled) {
  pool->GetTransform().SetPosition({10, 0, -4});
  pool->GetTransform().SetEuler({0, 90, 0});
  // Parking under this pool has to change the copy's local values: with a pool scale of 2, a local
  // scale of 0.5 keeps the world scale at 1.
  pool->GetTransform().SetLocalScale({2, 2, 2});
  Transform* copy = pool->SpawnObject(&prefab->GetTransform());
  ASSERT_NE(copy, nullptr);
  copy->SetPosition({1, 2, 3});
  pool->ReleaseObject(copy);
  ASSERT_EQ(copy->Parent(), &pool->GetTransform());
  auto expectPlacedAsBefore = [&](const char* when) {
    SCOPED_TRACE(when);
    const Vec3 p = copy->Position(), s = copy->WorldScale(), f = copy->Forward();
    EXPECT_NEAR(glm::length(p - Vec3(1, 2, 3)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(s - Vec3(1, 1, 1)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(f - Vec3(0, 0, 1)), 0, 1e-4f);
  };
  expectPlacedAsBefore("parked under the pool");
  Transform* again = pool->SpawnObject(&prefab->GetTransform());
  ASSERT_EQ(again, copy);
  EXPECT_EQ(again->Parent(), nullptr);
  expectPlacedAsBefore("taken again");
}

TEST_F(GrelObjectPoolTest, ForeignObjectsAreParkedButNeverHandedOutAndInactiveParentsCount) {
  // It shares the template's name, so only its absence from the pool's list keeps it from being
  // handed out.
  SceneObject* stranger = world.CreateObject("Ground");
  pool->ReleaseObject(&stranger->GetTransform());
  EXPECT_FALSE(stranger->ActiveFlag());
  Transform* made = pool->SpawnObject(&prefab->GetTransform());
  EXPECT_NE(made, &stranger->GetTransform());

  // Active itself but under an inactive parent: free.
  SceneObject* box = world.CreateObject("Box");
  made->SetParent(&box->GetTransform());
  made->GetSceneObject().SetActive(true);
  box->SetActive(false);
  EXPECT_EQ(pool->SpawnObject(&prefab->GetTransform()), made);
}

TEST_F(GrelObjectPoolTest, CopiesDestroyedOutsideThePoolAreSkipped) {
  Transform* a = pool->SpawnObject(&prefab->GetTransform());
  pool->ReleaseObject(a);
  world.Destroy(&a->GetSceneObject());
  world.Frame(0.01);
  Transform* b = pool->SpawnObject(&prefab->GetTransform());
  ASSERT_NE(b, nullptr);
  // The entry of the destroyed copy is gone from the list and the new copy has taken its place; a
  // stale entry would make the size 2.
  EXPECT_EQ(pool->myPool["Ground"].size(), 1u);
}

TEST_F(GrelObjectPoolTest, TheFirstPoolWinsAndSurvivesSceneLoads) {
  // The source reports success but builds nothing, so an object found after the load was carried
  // over.
  world.SetSceneSource([](World&, const std::string&) { return true; });
  world.CreateObject("Second")->AddComponent<GrelObjectPool>();
  world.LoadScene("Next");
  world.Frame(0.01);
  EXPECT_EQ(GrelObjectPool::instance.Get(), pool);
  EXPECT_EQ(world.FindByName("Second"), nullptr);
  EXPECT_NE(world.FindByName("Pool"), nullptr);
}

}  // namespace
}  // namespace grel
