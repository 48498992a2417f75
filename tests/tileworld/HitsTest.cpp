/*
 * Lets a trigger tagged as a weapon touch the player in a small world and checks what a hit does
 * to lives, events, invincibility, materials and board cells. SetUp builds the board, hooks the
 * manager's two events into lost and dead, and parks the weapon far above. The tests then move it
 * onto the player, either through Strike or by hand, and count physics steps, since the
 * invincibility and flash times are measured against the steps run.
 */
#include <gtest/gtest.h>

#include "platform/data/TemplateStore.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderTypes.h"
#include "support/Board.h"
#include "tiles/TileTypes.h"
#include "tileworld/TimedDestroy.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {
using test::Board;

class HitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTileWorldTypes();
    RegisterTileTypes();
    RegisterRenderTypes();
    manager = board.AddManager();
    manager->lifeLostEvents.AddListener([this](int lives) { lost.push_back(lives); });
    manager->playerDeadEvents.AddListener([this] { ++dead; });
    board.AddRow(0, 2, 0);
    player = board.AddCharacter<GrelPlayerController>(1, 0, "Player");
    player->GetSceneObject().SetTag("Player");
    weapon = board.world.CreateObject("Blade");
    weapon->SetTag("DungeonWeapon");
    weapon->AddComponent<BoxCollider>()->isTrigger = true;
    Away();
    board.Run(1, 0.02);
  }
  void Away() { weapon->GetTransform().SetPosition({0, 30, 0}); }
  // Costs two steps: one with the weapon on the player, one after it has left. The second step
  // makes the next Strike a new contact.
  void Strike() {
    weapon->GetTransform().SetPosition(player->GetTransform().Position());
    board.Run(1, 0.02);
    Away();
    board.Run(1, 0.02);
  }
  Board board;
  GrelManager* manager = nullptr;
  GrelPlayerController* player = nullptr;
  SceneObject* weapon = nullptr;
  std::vector<int> lost;
  int dead = 0;
};

TEST_F(HitsTest, AHitCostsALifeAndInvincibilityLastsItsTimeInPhysicsSteps) {
  player->lives = 3;
  Log::ClearCapture();
  Strike();
  EXPECT_EQ(player->lives, 2);
  EXPECT_EQ(lost, std::vector<int>{2});
  EXPECT_TRUE(Log::Contains("Player loses a life and now has 2 lives"));
  EXPECT_TRUE(player->IsInvincible());
  Strike();
  EXPECT_EQ(player->lives, 2) << "ignored while invincible";
  // The hit falls in the first step of the first Strike. The other three steps of the two strikes
  // and these 71 make 74 after it, or 1.48 s.
  board.Run(71, 0.02);
  EXPECT_TRUE(player->IsInvincible()) << "74 steps of 0.02 s are not yet 1.5 s";
  board.Run(3, 0.02);  // 1.5 s of steps from the hit, and one more to clear the flag
  EXPECT_FALSE(player->IsInvincible());
  ASSERT_GT(player->RunningRoutineCount(), 0) << "the last flash cycle has not finished yet";
  Strike();
  EXPECT_EQ(player->lives, 1) << "counted all the same";
  EXPECT_EQ(dead, 0);

  // Other tags do nothing.
  board.Run(80, 0.02);
  // The 80 steps before this outlast the last hit's 1.5 s, so only the tag can explain a life
  // count that stays at 1.
  weapon->SetTag("Untagged");
  Strike();
  EXPECT_EQ(player->lives, 1);
}

TEST_F(HitsTest, TheLastLifeEndsInADeathEffectAtHeightTwoAndFreeCells) {
  SceneObject* effect = TemplateStore::NewObject("Death");
  effect->AddComponent<ParticleBurst>()->lifetime = 0.8f;
  effect->AddComponent<TimedDestroy>();
  player->deathPE = Ref<Transform>(&effect->GetTransform());
  Ref<SceneObject> handle(&player->GetSceneObject());
  // Copied before the hit, because the player object is gone by the time the effect's place is
  // compared.
  Vec3 at = player->GetTransform().Position();
  weapon->GetTransform().SetPosition(at);
  board.Run(1, 0.02);
  EXPECT_EQ(dead, 1);
  EXPECT_TRUE(lost.empty()) << "no life-lost event for the last life";
  board.Run(1, 0.02);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(board.Cell(1, 0)->occupied);
  auto effects = board.world.FindComponents<TimedDestroy>();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->GetTransform().Position(), Vec3(at.x, 2, at.z));
  EXPECT_FLOAT_EQ(effects[0]->delay, 0.8f);
}

TEST_F(HitsTest, TheFlashAlternatesAndEndsInTheNormalMaterials) {
  // The materials are compared as shared pointers, so two equally built ones still count as
  // different.
  auto white = std::make_shared<Material>();
  auto normal = std::make_shared<Material>();
  auto* body = player->characterBase->GetSceneObject().AddComponent<MeshDrawer>();
  body->material = normal;
  player->meshParts = {Ref<MeshDrawer>(body)};
  player->normalMaterials = {normal};
  player->whiteMaterial = white;
  player->flashWhiteOnDamage = true;
  player->lives = 3;
  weapon->GetTransform().SetPosition(player->GetTransform().Position());
  // With steps of 0.025 s the white phase of 0.125 s is five steps long, so the checks below fall
  // clearly inside a phase and not on its edge.
  board.Run(1, 0.025);
  Away();
  EXPECT_EQ(body->material, white) << "white at once";
  board.Run(6, 0.025);  // 0.15 s: past the 0.125 s white phase
  EXPECT_EQ(body->material, normal);
  board.Run(10, 0.025);  // 0.4 s: the next cycle has begun
  EXPECT_EQ(body->material, white);
  board.Run(120, 0.025);
  EXPECT_FALSE(player->IsInvincible());
  EXPECT_EQ(body->material, normal);
  EXPECT_EQ(player->RunningRoutineCount(), 0);

  player->flashWhiteOnDamage = false;
  board.Run(1, 0.025);
  Strike();
  EXPECT_GT(player->RunningRoutineCount(), 0) << "the flash keeps its timing without the flag";
  board.Run(1, 0.025);
  EXPECT_EQ(body->material, normal) << "without the flag nothing changes";
}

}  // namespace
}  // namespace grel
