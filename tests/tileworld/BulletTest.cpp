/*
 * Checks a bullet's flight from the moment a pool hands it out until it ends, be it by range, by a
 * hit or with the pool already gone. Fire takes a copy from the pool, places it, switches it on
 * and then sets its range and speed. The range tests step the world by 0.1 s, so at 10 units a
 * second a bullet moves one unit a frame, and a range counted in tiles of 2 units ends after a
 * whole number of frames.
 */
#include <gtest/gtest.h>

#include "platform/data/TemplateStore.h"
#include "platform/physics/PhysicsTypes.h"
#include "support/Board.h"
#include "tileworld/Bullet.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {
using test::Board;

// A bullet template as shooters and slimes use it: a small trigger on a kinematic body.
SceneObject* BulletTemplate() {
  SceneObject* prefab = TemplateStore::NewObject("Bullet");
  prefab->SetTag("DungeonWeapon");
  auto* box = prefab->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {0.4f, 0.4f, 0.4f};
  auto* body = prefab->AddComponent<Body>();
  // Physics does not push or drop a kinematic body without gravity, so the bullet's own movement
  // alone sets its path.
  body->isKinematic = true;
  body->useGravity = false;
  prefab->AddComponent<Bullet>();
  return prefab;
}

class BulletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTileWorldTypes();
    RegisterPhysicsTypes();  // template copies take their colliders' and bodies' fields
    GrelObjectPool::instance.Reset();
    pool = board.world.CreateObject("Pool")->AddComponent<GrelObjectPool>();
    prefab = BulletTemplate();
  }
  // Fired as a slime fires: from the pool, placed, activated, then given range and speed.
  Bullet* Fire(const Vec3& at, float yaw, float rangeInTiles, float speed) {
    Transform* shot = pool->SpawnObject(&prefab->GetTransform());
    shot->SetPosition(at);
    shot->GetSceneObject().SetActive(true);
    auto* bullet = shot->GetSceneObject().GetComponent<Bullet>();
    bullet->maxDistanceInTiles = rangeInTiles;
    bullet->moveSpeed = speed;
    // Flight follows the local z axis: yaw 0 flies along +z and yaw 90 along +x.
    shot->SetLocalRotation(math::FromEuler({0, yaw, 0}));
    return bullet;
  }
  bool Parked(const Bullet* bullet) const {
    // Both halves are needed: a bullet that ends without a pool is switched off too, but has no
    // pool as its parent.
    return !bullet->GetSceneObject().ActiveFlag() && bullet->GetTransform().Parent() == &pool->GetTransform();
  }
  Board board;
  GrelObjectPool* pool = nullptr;
  SceneObject* prefab = nullptr;
};

TEST_F(BulletTest, ItFliesEveryFrameThatBeginsShortOfItsRangeAndIsParkedOnTheFirstThatDoesNot) {
  // Three cells of 2 units at 10 units a second, one unit a frame: six frames of flight.
  Bullet* bullet = Fire({0, 1, 0}, 90, 3, 10);
  for (int frame = 1; frame <= 6; ++frame) {
    board.Run(1, 0.1);
    ASSERT_TRUE(bullet->GetSceneObject().ActiveFlag()) << "frame " << frame;
    EXPECT_NEAR(bullet->GetTransform().Position().x, float(frame), 1e-4f) << "frame " << frame;
  }
  // The seventh frame begins with 6 units flown, which is not short of 3 * 2 = 6, so the bullet is
  // handed back before it moves.
  board.Run(1, 0.1);
  EXPECT_TRUE(Parked(bullet));
  EXPECT_EQ(bullet->CurrentMoveDistance(), 0.0f);
  EXPECT_NEAR(bullet->GetTransform().Position().x, 6.0f, 1e-4f) << "it did not move on its last frame";
}

TEST_F(BulletTest, ItPassesThroughShootersAndVanishesOnAnythingElse) {
  enum Kind { Shooter, Wall, Character };
  const struct {
    const char* name;
    Kind kind;
  } cases[] = {{"Shooter", Shooter}, {"Wall", Wall}, {"Character", Character}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    // Each case has a world of its own, so its pool, and not the fixture's, has to become the
    // shared instance.
    GrelObjectPool::instance.Reset();
    auto* p = b.world.CreateObject("Pool")->AddComponent<GrelObjectPool>();
    test::SteppingCharacter* victim = nullptr;
    if (c.kind == Character) {
      b.AddRow(0, 2, 0);
      victim = b.AddCharacter(1, 0);
      victim->lives = 3;
    } else {
      SceneObject* block = b.world.CreateObject("Block");
      block->SetTag(c.kind == Shooter ? "Shooter" : "Untagged");
      block->GetTransform().SetPosition({2, 1, 0});
      block->AddComponent<BoxCollider>();
    }
    Transform* shot = p->SpawnObject(&prefab->GetTransform());
    shot->SetPosition({-0.5f, 1, 0});
    shot->SetLocalRotation(math::FromEuler({0, 90, 0}));
    auto* bullet = shot->GetSceneObject().GetComponent<Bullet>();
    // The range is 10 units but only 4 are flown in 0.4 s, so an early end can come from a hit
    // alone. Unhindered, the bullet goes from -0.5 to about 3.5, past the block at 2.
    bullet->maxDistanceInTiles = 5;
    bullet->moveSpeed = 10;
    b.RunSeconds(0.4);
    if (c.kind == Shooter) {
      EXPECT_TRUE(bullet->GetSceneObject().ActiveFlag());
      EXPECT_GT(shot->Position().x, 3.0f) << "on through the shooter";
    } else {
      EXPECT_FALSE(bullet->GetSceneObject().ActiveFlag());
      EXPECT_EQ(shot->Parent(), &p->GetTransform());
      EXPECT_LT(shot->Position().x, 2.0f) << "stopped where it touched";
    }
    if (victim) {
      EXPECT_EQ(victim->lives, 2) << "a bullet hurts";
    }
  }
}

TEST_F(BulletTest, AReusedBulletStartsItsRangeAfresh) {
  Bullet* bullet = Fire({0, 1, 0}, 0, 3, 10);
  board.Run(3, 0.1);
  ASSERT_NEAR(bullet->CurrentMoveDistance(), 3.0f, 1e-4f);
  pool->ReleaseObject(&bullet->GetTransform());  // given back by a mode, mid-flight

  Bullet* again = Fire({10, 1, 0}, 0, 3, 10);
  ASSERT_EQ(again, bullet) << "the pool hands out the parked copy";
  EXPECT_EQ(again->CurrentMoveDistance(), 0.0f);
  // Three units were flown before the release; if they still counted, the bullet would stop at z =
  // 3 instead of 6.
  board.Run(6, 0.1);
  EXPECT_TRUE(again->GetSceneObject().ActiveFlag());
  EXPECT_NEAR(again->GetTransform().Position().z, 6.0f, 1e-4f) << "the whole range again";
  board.Run(1, 0.1);
  EXPECT_TRUE(Parked(again));
}

TEST_F(BulletTest, WithoutAPoolASpentBulletSwitchesItselfOff) {
  Bullet* bullet = Fire({0, 1, 0}, 0, 1, 10);
  // The bullet flies without a parent, so it is not destroyed along with the pool.
  board.world.Destroy(&pool->GetSceneObject());
  board.Run(1, 0.1);
  ASSERT_FALSE(GrelObjectPool::instance);
  // The range is 2 units, and one was flown in the frame that removed the pool. The first of these
  // frames flies the second unit, and the next finds the range used up.
  board.Run(2, 0.1);
  EXPECT_FALSE(bullet->GetSceneObject().ActiveFlag()) << "it does not fly on for ever";
  EXPECT_EQ(bullet->GetTransform().Parent(), nullptr);
}

}  // namespace
}  // namespace grel
