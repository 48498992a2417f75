/*
 * Checks that PatternStrip lays copies of pattern templates end to end along minus z, and that
 * clearing it returns the tile models to GrelObjectPool. The tests build small templates, add them
 * to a strip and run frames, in which tiles take their models and cleared patterns leave the
 * world.
 */
#include <gtest/gtest.h>

#include "patterns/Pattern.h"
#include "patterns/PatternStrip.h"
#include "patterns/PatternTypes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/TemplateStore.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {

class PatternStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTileWorldTypes();
    RegisterPatternTypes();
    Log::SetEcho(false);
    // Two units a row is the factor 2 in the expected positions. The setting is static, so
    // TearDown puts it back.
    PatternSettings::tiledSize = 2;
    GrelObjectPool::instance.Reset();
    pool = world.CreateObject("Pool")->AddComponent<GrelObjectPool>();
    strip = world.CreateObject("Strip")->AddComponent<PatternStrip>();
  }
  void TearDown() override {
    PatternSettings::ResetForTest();
    Log::SetEcho(true);
  }
  // A pattern template of `rows` rows with one tile whose model comes from the pool.
  SceneObject* MakePattern(int rows) {
    SceneObject* t = TemplateStore::NewObject("Rows" + std::to_string(rows));
    t->AddComponent<Pattern>()->gridZ = rows;
    SceneObject* model = TemplateStore::NewObject("CellModel");
    model->AddComponent<GroundCollider>();
    SceneObject* tile = TemplateStore::NewObject("Tile");
    tile->GetTransform().SetParent(&t->GetTransform(), false);
    tile->AddComponent<LevelTiles>()->levelTilePrefab = Ref<Transform>(&model->GetTransform());
    return t;
  }
  World world;
  GrelObjectPool* pool = nullptr;
  PatternStrip* strip = nullptr;
};

// The origin lies half the rows beyond the edge, with an even count first lowered by one: 8 rows
// give 3.5, and so do 7. In units the two origins are at z -7 and -23, while Length counts rows: 8
// + 7 = 15.
TEST_F(PatternStripTest, LaysPatternsAlongMinusZAsTheLevelModeDoesOddAndEven) {
  SceneObject* eight = strip->Add(*MakePattern(8));
  SceneObject* seven = strip->Add(*MakePattern(7));
  ASSERT_TRUE(eight && seven);
  EXPECT_EQ(eight->Name(), "Rows8") << "named as its template";
  EXPECT_EQ(eight->GetTransform().LocalPosition(), Vec3(0, 0, -3.5f * 2)) << "8 rows from edge 0: origin at row -3.5";
  EXPECT_EQ(seven->GetTransform().LocalPosition(), Vec3(0, 0, (-8 - 3.5f) * 2)) << "7 rows from edge -8";
  EXPECT_EQ(strip->Length(), 15);
}

TEST_F(PatternStripTest, ClearingGivesTheModelsBackToThePoolAndStartsAgainAtTheOrigin) {
  SceneObject* laid = strip->Add(*MakePattern(3));
  world.Frame(0.01);  // the tile takes its model
  auto* tile = laid->FindInChildren<LevelTiles>();
  ASSERT_TRUE(tile && tile->myPrefab);
  // Fetched before Clear, since the tile that refers to the model goes away with its pattern while
  // the model itself lives on in the pool.
  Transform* model = tile->myPrefab.Get();
  // Set by hand so that the check below can tell that returning a model resets it.
  model->GetSceneObject().GetComponent<GroundCollider>()->occupied = true;
  strip->Clear();
  world.Frame(0.01);
  EXPECT_FALSE(model->GetSceneObject().ActiveFlag()) << "parked in the pool";
  EXPECT_EQ(model->Parent(), &pool->GetTransform());
  EXPECT_FALSE(model->GetSceneObject().GetComponent<GroundCollider>()->occupied);
  EXPECT_EQ(world.FindByName("Rows3"), nullptr);
  EXPECT_EQ(strip->Add(*MakePattern(3))->GetTransform().LocalPosition(), Vec3(0, 0, -1.5f * 2));
}

}  // namespace
}  // namespace grel
