/*
 * Checks the tile templates as data: that each one, once copied into a world and run, finds the
 * model parts its component needs, and that template names are fit to serve as keys. The first
 * test pairs a path with a check that receives the running copy; IsWeapon and IsCell state what a
 * hurting part and a walkable part must carry. The second goes through the template folder itself,
 * so a new file is covered without being listed here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/data/TemplateStore.h"
#include "platform/physics/BoxCollider.h"
#include "support/GameWorld.h"
#include "tiles/ButtonTile.h"
#include "tiles/ChoppingBlock.h"
#include "tiles/Door.h"
#include "tiles/EnemySpawnPoint.h"
#include "tiles/FireTile.h"
#include "tiles/MovingPlatform.h"
#include "tiles/Shooter.h"
#include "tiles/SlidingGround.h"
#include "tiles/Spikes.h"
#include "tiles/WeaponStand.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/Tags.h"

namespace grel {
namespace {

// What hurts: a trigger tagged "DungeonWeapon", off the layers that steps are cast against.
bool IsWeapon(const Transform* part) {
  // Null gives false, so a part the tile did not find shows as a failed expectation and not as a
  // crash.
  if (!part) return false;
  const SceneObject& go = part->GetSceneObject();
  auto* box = go.GetComponent<BoxCollider>();
  return go.HasTag(tags::kDungeonWeapon) && box && box->isTrigger && go.Layer() != Layers::NameToLayer("Ground") &&
         go.Layer() != Layers::NameToLayer("Barrier");
}
// A part that steps can land on: a ground collider together with a box, on the "Ground" layer and
// under the expected tag. Null gives false here too.
bool IsCell(const Transform* part, const char* tag) {
  if (!part) return false;
  const SceneObject& go = part->GetSceneObject();
  return go.GetComponent<GroundCollider>() && go.GetComponent<BoxCollider>() && go.HasTag(tag) &&
         go.Layer() == Layers::NameToLayer("Ground");
}

TEST(TileTemplatesTest, EveryTileTemplateFindsTheNamedPartsOfItsModel) {
  struct Case {
    const char* path;
    std::function<void(SceneObject&)> check;
  };
  const Case cases[] = {
      {"Templates/Tiles/Spikes",
       [](SceneObject& t) {
         auto* s = t.GetComponent<Spikes>();
         EXPECT_TRUE(IsWeapon(s->SpikePart()));
         EXPECT_TRUE(s->myAudio);
       }},
      {"Templates/Tiles/Fire", [](SceneObject& t) { EXPECT_TRUE(IsWeapon(t.GetComponent<FireTile>()->FirePart())); }},
      {"Templates/Tiles/Button",
       [](SceneObject& t) { EXPECT_TRUE(IsCell(t.GetComponent<ButtonTile>()->ButtonPart(), tags::kButtonTile)); }},
      {"Templates/Tiles/Door",
       [](SceneObject& t) {
         Transform* door = t.GetComponent<Door>()->DoorPart();
         // A failed ASSERT returns from this lambda only, so the loop below still goes on to the
         // other templates.
         ASSERT_NE(door, nullptr);
         EXPECT_EQ(door->GetSceneObject().Layer(), Layers::NameToLayer("Barrier")) << "it bars the way";
       }},
      {"Templates/Tiles/MovingPlatform",
       [](SceneObject& t) {
         auto* p = t.GetComponent<MovingPlatform>();
         EXPECT_TRUE(IsCell(p->Platform(), tags::kMovingPlatform));
         EXPECT_NE(p->Rail(), nullptr);
         EXPECT_TRUE(p->myAudio);
       }},
      {"Templates/Tiles/SlidingGround",
       [](SceneObject& t) { EXPECT_TRUE(IsCell(t.GetComponent<SlidingGround>()->myPrefab.Get(), tags::kSlidingPlatform)); }},
      {"Templates/Tiles/SlidingStraight",
       [](SceneObject& t) { EXPECT_TRUE(IsCell(t.GetComponent<SlidingGround>()->myPrefab.Get(), tags::kSlidingPlatform)); }},
      {"Templates/Tiles/SlidingCorner",
       [](SceneObject& t) { EXPECT_TRUE(IsCell(t.GetComponent<SlidingGround>()->myPrefab.Get(), tags::kSlidingPlatform)); }},
      {"Templates/Tiles/ChoppingBlock",
       [](SceneObject& t) {
         auto* b = t.GetComponent<ChoppingBlock>();
         ASSERT_NE(b->Stand(), nullptr);
         EXPECT_NE(b->Stand()->stand.Get(), nullptr);
         ASSERT_NE(b->AxeHandle(), nullptr);
         const Transform* bite = nullptr;
         // Only direct children of the handle are searched; a trigger nested deeper would not be
         // found.
         for (Transform* c : b->AxeHandle()->Children())
           if (IsWeapon(c)) bite = c;
         EXPECT_NE(bite, nullptr) << "the axe carries a hurting trigger";
         EXPECT_TRUE(b->myAudio);
       }},
      {"Templates/Tiles/Shooter",
       [](SceneObject& t) {
         auto* s = t.GetComponent<Shooter>();
         ASSERT_NE(s->Stand(), nullptr);
         ASSERT_NE(s->Stand()->stand.Get(), nullptr);
         EXPECT_TRUE(s->Stand()->stand->GetSceneObject().HasTag(tags::kShooter)) << "its bolts fly out through it";
         EXPECT_NE(s->Barrel(), nullptr);
         ASSERT_TRUE(s->bullet);
         EXPECT_TRUE(IsWeapon(s->bullet.Get()));
       }},
      {"Templates/Tiles/EnemySpawnPoint",
       [](SceneObject& t) {
         auto* s = t.GetComponent<EnemySpawnPoint>();
         EXPECT_NE(s->Top(), nullptr);
         EXPECT_TRUE(IsCell(s->Lift(), "Untagged"));
         EXPECT_NE(s->Lights(), nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Each template gets a world of its own, so no tile can meet objects that an earlier one left
    // behind.
    test::GameWorld game;
    SceneObject* proto = TemplateStore::Load(c.path);
    ASSERT_NE(proto, nullptr);
    SceneObject* tile = game.world.Copy(*proto);
    // Cleared after loading and copying, so only errors logged during the two frames count. The
    // check comes after them, once the tile has had time to start.
    Log::ClearCapture();
    game.Run(2);
    for (const LogEntry& e : Log::Captured()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
    c.check(*tile);
  }
}

TEST(TileTemplatesTest, EveryPooledModelIsNamedAfterItsFileAndNoTwoShareAName) {
  test::GameWorld game;
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ResourceText::Root() / "Templates" / "Tiles")) {
    const std::string stem = entry.path().stem().string();
    SceneObject* proto = TemplateStore::Load("Templates/Tiles/" + stem);
    ASSERT_NE(proto, nullptr) << stem;
    EXPECT_EQ(proto->Name(), stem) << "the pool keeps copies by name";
    // The second member of insert's result is false when the name is already in the set, which is
    // how a duplicate fails.
    EXPECT_TRUE(names.insert(proto->Name()).second) << stem;
  }
  // With few files or none the loop would pass while checking next to nothing, so the folder must
  // yield at least 30 names.
  EXPECT_GE(names.size(), 30u);
}

}  // namespace
}  // namespace grel
