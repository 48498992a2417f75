// The floor's slabs: each cell's own shade and height, kept by the cell rather than the model, and
// nothing the game stands on or collides with moved.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/data/TemplateStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshDrawer.h"
#include "support/GameWorld.h"
#include "tiles/SlabLook.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

// What can be seen to differ between two slabs. Equality is exact, with no tolerance, because the
// same cell must give the very same numbers each time; alpha is left out.
struct Look {
  Color tint;
  float topY;
  bool operator==(const Look& o) const {
    return std::tie(tint.r, tint.g, tint.b, topY) == std::tie(o.tint.r, o.tint.g, o.tint.b, o.topY);
  }
};

// Reads the drawn state from the model's "Top" part, which the model must have along with a
// MeshDrawer, rather than asking SlabLook what it meant to set.
Look LookOf(const Transform& model) {
  const Transform* top = model.Find("Top");
  return {top->GetSceneObject().GetComponent<MeshDrawer>()->tint, top->LocalPosition().y};
}

class SlabLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.world.CreateObject("Pool")->AddComponent<GrelObjectPool>();
    ground = TemplateStore::Load("Templates/Tiles/Ground");
    ASSERT_NE(ground, nullptr);
  }
  // The frame run after copying gives the tile its model, so callers can use myPrefab on the
  // returned tile.
  LevelTiles* Lay(const Vec3& at) {
    SceneObject* tile = g.world.Copy(*ground, at, math::Identity());
    g.Run(1);
    return tile->GetComponent<LevelTiles>();
  }
  test::GameWorld g;
  SceneObject* ground = nullptr;
};

TEST_F(SlabLookTest, APooledGroundModelTakesTheLookOfEachCellItIsLaidOn) {
  const Vec3 first(0, 0, 0), second(6, 0, -10);
  LevelTiles* a = Lay(first);
  ASSERT_TRUE(a->myPrefab);
  Transform* model = a->myPrefab.Get();
  const Look firstLook = LookOf(*model);
  const SlabLook* look = model->GetSceneObject().GetComponent<SlabLook>();
  ASSERT_NE(look, nullptr);
  ASSERT_FALSE(look->TintAt(first) == look->TintAt(second)) << "two cells that differ, for the test to mean something";

  // The model must be back in the pool before the next tile is laid; otherwise that tile would
  // need another model and the test would say nothing about reuse.
  a->ReleaseModel();
  LevelTiles* b = Lay(second);
  ASSERT_EQ(b->myPrefab.Get(), model) << "the same model, lent again";
  const Look secondLook = LookOf(*model);
  EXPECT_FALSE(secondLook == firstLook) << "it looks like its new cell";
  const Color expected = look->TintAt(second);
  EXPECT_FLOAT_EQ(secondLook.tint.r, expected.r);
  EXPECT_FLOAT_EQ(secondLook.tint.b, expected.b);

  b->ReleaseModel();
  LevelTiles* again = Lay(first);
  // Third loan of the same model: a look that built on the one before it, instead of starting
  // afresh from the cell, would fail to match here.
  ASSERT_EQ(again->myPrefab.Get(), model);
  EXPECT_TRUE(LookOf(*model) == firstLook) << "and the first cell's look is the first cell's for good";
}

TEST_F(SlabLookTest, OnlyTheDrawnSlabVariesNeverTheCellTheGameStandsOn) {
  // The template's own values are the baseline, so the test still holds if the ground's box or
  // slab height is changed there.
  const Transform& templateTop = *ground->GetComponent<LevelTiles>()->levelTilePrefab->Find("Top");
  const BoxCollider& templateBox = *ground->GetComponent<LevelTiles>()->levelTilePrefab->GetSceneObject().GetComponent<BoxCollider>();
  const float restY = templateTop.LocalPosition().y;
  // Starting lowest at the rest height means that if no slab sank it would stay there, and the
  // last check would fail.
  float lowest = restY, highest = -1e9f;
  for (int x = 0; x < 7; ++x)
    for (int z = 0; z < 6; ++z) {
      LevelTiles* tile = Lay({2.0f * x, 0, -2.0f * z});
      const Transform& model = *tile->myPrefab;
      const BoxCollider* box = model.GetSceneObject().GetComponent<BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->center, templateBox.center);
      EXPECT_EQ(box->size, templateBox.size);
      EXPECT_EQ(model.LocalPosition(), Vec3(0, 0, 0)) << "the model sits on its tile as ever";
      const float y = LookOf(model).topY;
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
    }
  EXPECT_LE(highest, restY + 1e-6f) << "a slab only ever sinks, so no foot sinks into it";
  EXPECT_GE(lowest, restY - 0.05f) << "by a few centimetres at most";
  EXPECT_LT(lowest, restY - 0.01f) << "but some do";
}

TEST(SlabLookCellsTest, NeighboursDifferAndEveryShadeStaysNearTheMaterial) {
  // The settings are static, so they are reset before and after to keep this tile size from
  // reaching other tests.
  PatternSettings::ResetForTest();
  PatternSettings::tiledSize = 2;
  SlabLook look;
  std::set<std::tuple<float, float, float>> tints;
  int cells = 0;
  for (int x = -3; x <= 3; ++x)
    for (int z = -40; z < 0; ++z) {
      const Vec3 at(2.0f * float(x), 0, 2.0f * float(z));
      const Color t = look.TintAt(at);
      ++cells;
      tints.insert({t.r, t.g, t.b});
      // Offsets of 0.6 and 0.7 stay under half of a 2-unit cell, so the point is still in the same
      // cell; the 0.3 in y must not count.
      EXPECT_EQ(SlabLook::CellHash(at), SlabLook::CellHash(at + Vec3(0.6f, 0.3f, -0.7f))) << "anywhere in the cell";
      EXPECT_NE(SlabLook::CellHash(at), SlabLook::CellHash(at + Vec3(2, 0, 0)));
      EXPECT_NE(SlabLook::CellHash(at), SlabLook::CellHash(at + Vec3(0, 0, 2)));
      for (float c : {t.r, t.g, t.b}) {
        EXPECT_LE(c, 1.0f);
        // The darkest a channel may get is full brightness less both the shade and the warmth,
        // with a little room for rounding.
        EXPECT_GE(c, 1.0f - look.shade - look.warmth - 1e-5f);
      }
      // The drop is a fraction from 0 to 1, not a distance in world units.
      const float d = look.DropAt(at);
      EXPECT_GE(d, 0.0f);
      EXPECT_LE(d, 1.0f);
    }
  // 7 columns of 40 make 280 cells, so more than 252 different tints are needed; a few chance
  // repeats are allowed.
  EXPECT_GT(int(tints.size()), cells * 9 / 10) << "nearly every cell its own";
  PatternSettings::ResetForTest();
}

}  // namespace
}  // namespace grel
