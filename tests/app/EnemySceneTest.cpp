#include <gtest/gtest.h>

#include <string>

#include "support/GameWorld.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelPlayerController.h"

namespace grel {
namespace {

// A board of plain ground from the real tile template, the real player with three lives, and
// one enemy of the real template, switched on once everything stands.
std::string EnemyScene(const std::string& field, const std::string& kind, const std::string& rows,
                       const Vec3& player) {
  return R"(objects:
  - name: Main Camera
    tag: MainCamera
    position: [19.3, 19, 6]
    euler: [55, -90, 0]
    components: [{type: Camera}]
  - name: GrelManager
    components: [{type: GrelManager, isPersistant: false}]
  - name: GrelObjectPool
    components: [{type: GrelObjectPool, isPersistant: false}]
  - name: Board
    components:
      - type: TextBoardFrame
        ground: {template: Templates/Tiles/Ground}
        )" + field + ": {template: Templates/Characters/" + kind + R"(}
        rows: )" + rows + R"(
  - name: Player
    template: Templates/Characters/Player
    position: [)" + std::to_string(player.x) + ", 1, " + std::to_string(player.z) + R"(]
    components:
      - {type: GrelPlayerController, lives: 3, activate: true}
)";
}

TEST(EnemySceneTest, AnEnemyOfEachKindReachesThePlayerAndHurtsIt) {
  const struct {
    const char* kind;
    const char* field;
    const char* rows;
    Vec3 player;
    float seconds;  // time it may take
  } cases[] = {
      // Down a corridor the chaser stomps up to the player; its spikes reach it.
      {"Chaser", "chaser", R"(["#######1"])", {0, 1, 0}, 12},
      // The ambusher makes for four cells ahead of the player and, with no way back, on into it.
      {"Ambusher", "ambusher", R"(["#######2"])", {0, 1, 0}, 12},
      // The wanderer roams about the player until it passes beside it, lantern first.
      {"Wanderer", "wanderer", R"(["#######3", "########"])", {2, 1, 6}, 40},
      // The slime hops closer until the player is in range straight ahead, and spits.
      {"Slime", "slime", R"(["#######m"])", {0, 1, 0}, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    test::GameWorld game(5);
    Log::ClearCapture();
    ASSERT_TRUE(SceneFile::BuildScene(game.world, EnemyScene(c.field, c.kind, c.rows, c.player), "enemy.yaml"));
    game.Run(1);
    auto* player = game.world.FindComponent<GrelPlayerController>();
    auto* enemy = game.world.FindComponent<GrelAIController>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(enemy->target) << "it found the player";
    const Vec3 start = enemy->GetTransform().Position();
    enemy->activate = true;
    int frames = 0;
    while (player->lives == 3 && frames < int(c.seconds * 60)) {
      game.Run(1);
      ++frames;
    }
    EXPECT_EQ(player->lives, 2) << "no hit in " << c.seconds << " s";
    EXPECT_TRUE(Log::Contains("Player loses a life and now has 2 lives"));
    EXPECT_GE(glm::length(enemy->GetTransform().Position() - start), 2.0f) << "it came to the player";
  }
}

}  // namespace
}  // namespace grel
