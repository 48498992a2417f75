#include <gtest/gtest.h>

#include <string>

#include "patterns/PatternFile.h"
#include "tileworld/LevelTiles.h"
#include "support/DungeonCamera.h"
#include "support/GameWorld.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelPlayerController.h"

namespace grel {
namespace {

// The real player with three lives on a board of plain ground from the real tile template (the
// lines given first, the rest holes), with one enemy of the real template that stays still until
// it is switched on. The board's cell (0, 0) lies at the world's origin.
std::string PlayerScene(const Vec3& player) {
  return test::DungeonSceneHead(6) + R"(  - name: Player
    template: Templates/Characters/Player
    position: [)" + std::to_string(player.x) + ", 1, " + std::to_string(player.z) + R"(]
    components:
      - {type: GrelPlayerController, lives: 3, activate: true}
)";
}

void LayBoard(World& world, const std::string& kind, std::vector<std::string> lines) {
  while (lines.size() < 7) lines.push_back(std::string(lines[0].size(), '.'));
  std::string text = "pattern: {type: Enemy, enemyCount: 1, gridZ: " + std::to_string(lines[0].size()) +
                     "}\nlegend:\n  e: {tile: Ground, enemy: " + kind + "}\ngrid: |\n";
  for (const auto& l : lines) text += "  " + l + "\n";
  PatternLayout layout;
  PatternError error;
  ASSERT_TRUE(PatternFile::Read(text, "enemy.yaml", layout, error)) << error.Text();
  const Vec3 origin = -PatternFile::CellPosition(0, 0, layout.width, layout.length);
  SceneObject* board = world.Copy(*layout.root, origin, math::Identity());
  // As a mode does with a pattern it lays: the cells are there before anyone looks for them.
  for (LevelTiles* tile : board->FindAllInChildren<LevelTiles>()) tile->Initialize();
}

TEST(EnemySceneTest, AnEnemyOfEachKindReachesThePlayerAndHurtsIt) {
  const struct {
    const char* kind;
    std::vector<std::string> rows;
    Vec3 player;
    float seconds;  // time it may take
  } cases[] = {
      // Down a corridor the chaser stomps up to the player; its spikes reach it.
      {"Chaser", {"#######e"}, {0, 1, 0}, 12},
      // The ambusher makes for four cells ahead of the player and, with no way back, on into it.
      {"Ambusher", {"#######e"}, {0, 1, 0}, 12},
      // The wanderer roams about the player until it passes beside it, lantern first.
      {"Wanderer", {"#######e", "########"}, {2, 1, 6}, 40},
      // The slime hops closer until the player is in range straight ahead, and spits.
      {"Slime", {"#######e"}, {0, 1, 0}, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    test::GameWorld game(5);
    Log::ClearCapture();
    ASSERT_TRUE(SceneFile::BuildScene(game.world, PlayerScene(c.player), "enemy.yaml"));
    LayBoard(game.world, c.kind, c.rows);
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
