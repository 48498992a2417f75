/*
 * Runs pots, coins, timed removal and floating text on a small simulated board and checks what the
 * game manager is told about each. Listeners on the manager's events store the reported points, so
 * a test steps a character, advances frames and then compares both the points and their number. A
 * used-up tile gives its model to the object pool instead of destroying it, which is why the tests
 * look for an emptied model handle. Time moves only through the board's run calls, so the frame
 * lengths chosen in a test decide which side of a deadline it looks at.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationAssets.h"
#include "platform/anim/Animator.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderTypes.h"
#include "support/Board.h"
#include "tiles/Coin.h"
#include "tiles/FloatingText.h"
#include "tiles/Pot.h"
#include "tiles/TileTypes.h"
#include "tileworld/TimedDestroy.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {
using test::Board;

// Each test gets its own board, manager and pool. The types are registered before any object is
// created, and the listeners are attached before any tile exists, so no event is missed.
class PickupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTileWorldTypes();
    RegisterTileTypes();
    RegisterRenderTypes();
    // The pool instance is shared by the whole process, so it is cleared before this test's own
    // pool is created.
    GrelObjectPool::instance.Reset();
    manager = board.AddManager();
    pool = board.world.CreateObject("Pool")->AddComponent<GrelObjectPool>();
    manager->potSmashEvents.AddListener([this](Vec3 p) { smashed.push_back(p); });
    manager->coinPickupEvents.AddListener([this](Vec3 p) { picked.push_back(p); });
  }
  // A pot tile at (x, z): its model is a cell with a "Smashable" part on the barrier layer.
  Pot* AddPot(int x, int z) {
    Pot* pot = board.AddCell<Pot>(x, z);
    // Parented to the model and not to the tile, so the part leaves with the model when that goes
    // to the pool.
    SceneObject* part = board.world.CreateObject("PotPart", pot->myPrefab.Get());
    part->SetTag("Smashable");
    part->SetLayer(test::kBarrier);
    part->GetTransform().SetLocalPosition({0, 1, 0});
    part->AddComponent<BoxCollider>()->size = {1.2f, 1.6f, 1.2f};
    return pot;
  }
  Board board;
  GrelManager* manager = nullptr;
  GrelObjectPool* pool = nullptr;
  // World points in the order they were reported; the size doubles as the count of events.
  std::vector<Vec3> smashed, picked;
};

TEST_F(PickupsTest, ASmashingCharacterBumpsThePotWhichBurstsAfterTheDelay) {
  board.AddRow(0, 1, 0);
  Pot* pot = AddPot(2, 0);
  SceneObject* burst = TemplateStore::NewObject("Burst");
  // The burst's TimedDestroy is given no delay here, so the 0.6 found on the copy later must come
  // from this particle lifetime.
  burst->AddComponent<ParticleBurst>()->lifetime = 0.6f;
  burst->AddComponent<TimedDestroy>();
  pot->destructionPE = Ref<Transform>(&burst->GetTransform());
  auto* hero = board.AddCharacter(1, 0);
  hero->canSmash = true;
  hero->jumpHeight = 0.4f;
  auto* animator = hero->GetSceneObject().AddComponent<Animator>();  // no controller: triggers stay set
  hero->myAnimator = Ref<Animator>(animator);
  board.Run(1, 0.05);
  Vec3 start = hero->GetTransform().Position();

  // Taken now because the pot's handle is empty once it bursts, while the listener below still has
  // to inspect the model.
  Transform* model = pot->myPrefab.Get();
  ASSERT_NE(model, nullptr);
  // Recorded inside the event, since a check after the frame could not tell whether parking came
  // before or after the report.
  bool modelParkedAtReport = false;
  manager->potSmashEvents.AddListener([&](Vec3) {
    modelParkedAtReport = model->Parent() == &pool->GetTransform() && !model->GetSceneObject().ActiveFlag();
  });

  hero->Step(1, 0);
  EXPECT_FALSE(hero->idle);
  EXPECT_EQ(hero->Horizontal(), 0) << "the direction is cleared";
  EXPECT_FALSE(board.Cell(2, 0)->occupied) << "a smash claims no cell";
  EXPECT_TRUE(animator->IsTriggerSet("Jump"));
  EXPECT_FLOAT_EQ(animator->speed, 2.0f) << "the bump plays at double speed";
  board.Run(3, 0.05);  // 0.15 s
  EXPECT_GT(hero->GetTransform().Position().x, start.x + 0.1f) << "bumping towards it";
  board.Run(2, 0.01);  // 0.17 s: still before the burst at 0.175
  EXPECT_TRUE(pot->myPrefab) << "the pot is still there";
  EXPECT_TRUE(smashed.empty());
  board.Run(1, 0.01);  // 0.18 s
  EXPECT_FALSE(pot->myPrefab) << "the model went back to the pool";
  ASSERT_EQ(smashed.size(), 1u);
  EXPECT_EQ(smashed[0], board.CellWorld(2, 0) + Vec3(0, 4, 0));
  EXPECT_TRUE(modelParkedAtReport) << "the model is back in the pool before the smash is reported";
  // This brings the clock to 0.28 s after the step, by when the bump has gone out and back.
  board.Run(2, 0.05);
  EXPECT_TRUE(hero->idle) << "back in about half a step";
  EXPECT_NEAR(hero->GetTransform().Position().x, start.x, 1e-4f);
  EXPECT_FLOAT_EQ(animator->speed, 1.0f);

  // The burst copy stands at the fixed height 4 and lives one particle lifetime.
  auto bursts = board.world.FindComponents<TimedDestroy>();
  // One, although the template carries a TimedDestroy as well: only the copy is found in the
  // world.
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_FLOAT_EQ(bursts[0]->delay, 0.6f);
  EXPECT_FLOAT_EQ(bursts[0]->GetTransform().Position().y, 4.0f);
  // With the 0.1 s already run since the burst this makes 0.8 s, past the 0.6 s lifetime.
  board.RunSeconds(0.7);
  EXPECT_TRUE(board.world.FindComponents<TimedDestroy>().empty());
}

TEST_F(PickupsTest, ASecondSmashWhileOneIsPendingIsIgnored) {
  board.AddRow(0, 1, 0);
  Pot* pot = AddPot(2, 0);
  auto* hero = board.AddCharacter(1, 0);
  hero->canSmash = true;
  hero->moveTime = 0.22f;  // the sandbox player's: the bump is over before the pot bursts
  board.Run(1);

  hero->Step(1, 0);
  int frames = 0;
  // The limit of 30 frames makes a hero who never comes to rest fail the next assertion instead of
  // hanging the test.
  while (!hero->idle && frames < 30) {
    board.Run(1);
    ++frames;
  }
  ASSERT_TRUE(hero->idle);
  // Without this the second step could meet a pot that is already gone, and the test would prove
  // nothing.
  ASSERT_TRUE(pot->myPrefab) << "the pot has not burst yet";
  hero->Step(1, 0);  // bumps the same pot again
  board.RunSeconds(0.5);
  EXPECT_EQ(smashed.size(), 1u) << "one pot, one smash, one payout";
  EXPECT_FALSE(pot->myPrefab);
}

TEST_F(PickupsTest, ACharacterThatCannotSmashIsRefusedByThePot) {
  board.AddRow(0, 1, 0);
  Pot* pot = AddPot(2, 0);
  auto* hero = board.AddCharacter(1, 0);
  board.Run(1);
  hero->Step(1, 0);
  // Checked before any frame runs: the refusal happens within the step call itself.
  EXPECT_TRUE(hero->idle);
  board.RunSeconds(0.5);
  EXPECT_TRUE(pot->myPrefab);
  EXPECT_TRUE(smashed.empty());
}

TEST_F(PickupsTest, APotRaisedByOneReportsFiveAndBurstsAtFour) {
  Pot* pot = AddPot(0, 0);
  SceneObject* burst = TemplateStore::NewObject("Burst");
  burst->AddComponent<ParticleBurst>();
  burst->AddComponent<TimedDestroy>();
  pot->destructionPE = Ref<Transform>(&burst->GetTransform());
  // A tile height of 1 separates the two rules: the reported point is relative to the tile, 1 + 4
  // = 5, while the burst stays at 4. On a tile at height 0 both would be 4.
  pot->GetTransform().SetPosition({3, 1, 7});
  pot->DestroyMe();
  ASSERT_EQ(smashed.size(), 1u);
  EXPECT_EQ(smashed[0], Vec3(3, 5, 7));
  auto bursts = board.world.FindComponents<TimedDestroy>();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->GetTransform().Position(), Vec3(3, 4, 7)) << "the burst keeps the fixed height";

  // For the floating text: the event's point, and the pot's own top it should show over.
  ASSERT_EQ(manager->RecentPayouts().size(), 1u);
  EXPECT_EQ(manager->RecentPayouts()[0].reported, Vec3(3, 5, 7));
  EXPECT_EQ(manager->RecentPayouts()[0].top, Vec3(3, 1 + Pot::kPotHeight, 7));
}

TEST_F(PickupsTest, ACoinGoesToThePlayerOnlyAndReportsItsOwnPosition) {
  board.AddRow(0, 1, 0);
  LevelTiles* tile = board.AddCell(2, 0);
  SceneObject* coin = board.world.CreateObject("Coin", tile->myPrefab.Get());
  coin->SetLayer(test::kPickup);
  coin->GetTransform().SetLocalPosition({0, 1.1f, 0});
  auto* box = coin->AddComponent<BoxCollider>();
  box->isTrigger = true;
  coin->AddComponent<Coin>();

  auto* stranger = board.AddCharacter(0, 0, "Stranger");
  board.Run(1);
  stranger->Step(1, 0);
  board.RunSeconds(0.5);
  // The second step takes the stranger from cell 1 onto the coin's cell, so the empty list below
  // is not for want of contact.
  stranger->Step(1, 0);
  board.RunSeconds(0.5);
  EXPECT_TRUE(picked.empty()) << "only the player picks coins up";
  EXPECT_TRUE(tile->myPrefab);

  board.world.Destroy(&stranger->GetSceneObject());
  board.Cell(2, 0)->occupied = false;  // removed without stepping off
  auto* hero = board.AddCharacter(1, 0, "Hero");
  hero->GetSceneObject().SetTag("Player");
  board.Run(1);
  // Read before the step, because the pickup moves the coin away together with its model.
  Vec3 coinAt = coin->GetTransform().Position();
  hero->Step(1, 0);
  board.RunSeconds(0.5);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], coinAt);
  ASSERT_FALSE(manager->RecentPayouts().empty());
  EXPECT_EQ(manager->RecentPayouts().back().reported, coinAt);
  EXPECT_EQ(manager->RecentPayouts().back().top, coinAt + Vec3(0, Coin::kCoinRadius, 0));
  EXPECT_FALSE(tile->myPrefab);
  EXPECT_FALSE(coin->ActiveInTree()) << "parked with its model, so it cannot be picked twice";
}

TEST_F(PickupsTest, TimedDestroyAtZeroRemovesRightAfterTheFirstFrame) {
  // A handle instead of a raw pointer, as it turns false once the object is destroyed and can
  // still be tested then.
  Ref<SceneObject> go(board.world.CreateObject("Effect"));
  go->AddComponent<TimedDestroy>();
  board.Run(1);
  board.Run(1);
  EXPECT_FALSE(go);
}

TEST_F(PickupsTest, AFloatingTextLivesOneClipLength) {
  RegisterAnimationAssets();
  SceneObject* text = board.world.CreateObject("FloatingText");
  // Kept inactive until the controller and the animator reference are set, so the text does not
  // start half set up.
  text->SetActive(false);
  auto* animator = text->AddComponent<Animator>();
  animator->controller = AssetLibrary<AnimatorController>::Find("FloatingText");
  ASSERT_TRUE(animator->controller);
  text->AddComponent<FloatingText>()->animator = Ref<Animator>(animator);
  text->SetActive(true);
  Ref<SceneObject> handle(text);
  // The two checks, at 0.9 s and 1.1 s, bracket the moment of removal.
  board.RunSeconds(0.9);
  EXPECT_TRUE(handle);
  board.RunSeconds(0.2);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace grel
