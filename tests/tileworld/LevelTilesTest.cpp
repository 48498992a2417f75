/*
 * Checks how a level tile gets its model: it adopts a child it already has, or else takes a copy
 * of its template from the pool. In both cases Initialize resets the model's local placement and
 * points the model's GroundCollider back at the tile. Tests call Initialize directly or let the
 * world's first frame do it, then compare the model, the pool's list and the log.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {

class LevelTilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTileWorldTypes();
    Log::SetEcho(false);
    GrelObjectPool::instance.Reset();
    pool = world.CreateObject("Pool")->AddComponent<GrelObjectPool>();
    cellTemplate = world.CreateObject("Cell");
    cellTemplate->AddComponent<GroundCollider>();
    pool->ReleaseObject(&cellTemplate->GetTransform());  // parked: behaves like a template
  }
  void TearDown() override { Log::SetEcho(true); }
  // The tile is returned uninitialised, so a test can still move it, give it a child or leave the
  // start to the first frame.
  LevelTiles* MakeTile() {
    auto* tile = world.CreateObject("Tile")->AddComponent<LevelTiles>();
    tile->levelTilePrefab = Ref<Transform>(&cellTemplate->GetTransform());
    return tile;
  }
  World world;
  GrelObjectPool* pool = nullptr;
  SceneObject* cellTemplate = nullptr;
};

TEST_F(LevelTilesTest, TakesItsModelFromThePoolNormalisesItAndLinksTheCell) {
  // These values go on the template so that the copy inherits them and Initialize has something to
  // undo.
  cellTemplate->GetTransform().SetLocalScale({-1, 1, -2});
  cellTemplate->GetTransform().SetLocalEuler({0, 90, 0});
  LevelTiles* tile = MakeTile();
  tile->GetTransform().SetPosition({4, 0, 6});
  tile->Initialize();
  ASSERT_TRUE(tile->myPrefab);
  Transform& model = *tile->myPrefab;
  EXPECT_EQ(model.Parent(), &tile->GetTransform());
  EXPECT_EQ(model.LocalPosition(), Vec3(0, 0, 0));
  // Each axis loses its sign but keeps its size: -2 becomes 2, not 1.
  EXPECT_EQ(model.LocalScale(), Vec3(1, 1, 2)) << "a mirrored model is un-mirrored";
  // The dot product of two unit quaternions is 1 for equal rotations; the template's 90-degree
  // turn would give about 0.71.
  EXPECT_NEAR(glm::dot(model.LocalRotation(), math::Identity()), 1.0f, 1e-6f);
  EXPECT_TRUE(model.GetSceneObject().ActiveInTree());
  EXPECT_EQ(model.GetSceneObject().GetComponent<GroundCollider>()->levelTile.Get(), &tile->GetTransform());
  EXPECT_EQ(pool->myPool["Cell"].size(), 1u);

  auto* cell = model.GetSceneObject().GetComponent<GroundCollider>();
  // Cutting the link first shows that the second run restores it.
  cell->levelTile.Reset();
  tile->Initialize();
  EXPECT_EQ(tile->GetTransform().ChildCount(), 1) << "a second run makes no second model";
  EXPECT_EQ(pool->myPool["Cell"].size(), 1u);
  EXPECT_EQ(tile->myPrefab.Get(), &model);
  EXPECT_EQ(cell->levelTile.Get(), &tile->GetTransform()) << "it only links the cell again";
}

TEST_F(LevelTilesTest, AdoptsAHandMadeChildWithoutThePool) {
  LevelTiles* tile = MakeTile();
  // The tile has a template as well, so this child also shows that an existing model comes before
  // the pool.
  SceneObject* own = world.CreateObject("Own", &tile->GetTransform());
  own->GetTransform().SetLocalPosition({1, 1, 1});
  own->GetTransform().SetLocalScale({-1, 1, -2});
  own->AddComponent<GroundCollider>();
  tile->Initialize();
  EXPECT_EQ(tile->myPrefab.Get(), &own->GetTransform());
  EXPECT_EQ(own->GetTransform().LocalPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(own->GetTransform().LocalScale(), Vec3(1, 1, 2));
  // The template released in SetUp left no entry either, since the pool did not make it.
  EXPECT_TRUE(pool->myPool.empty()) << "the pool is not touched";
  EXPECT_EQ(own->GetComponent<GroundCollider>()->levelTile.Get(), &tile->GetTransform());
}

TEST_F(LevelTilesTest, RunsBeforeTheFirstFrameAndWarnsWithoutAnyModel) {
  LevelTiles* tile = MakeTile();
  world.Frame(0.01);
  EXPECT_TRUE(tile->myPrefab) << "the before-first-frame hook initialises";
  // This tile has neither child nor template; it ends without a model and with a warning, not a
  // crash.
  auto* bare = world.CreateObject("Bare")->AddComponent<LevelTiles>();
  Log::ClearCapture();
  bare->Initialize();
  EXPECT_FALSE(bare->myPrefab);
  EXPECT_TRUE(Log::Contains("neither a model nor a levelTilePrefab", LogLevel::Warning));
}

}  // namespace
}  // namespace grel
