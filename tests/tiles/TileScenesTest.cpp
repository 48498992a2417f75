#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/GameWorld.h"
#include "tiles/AudioClipRepo.h"
#include "tiles/ButtonTile.h"
#include "tiles/ChoppingBlock.h"
#include "tiles/Door.h"
#include "tiles/FireTile.h"
#include "tiles/Shooter.h"
#include "tiles/SlidingGroundCorner.h"
#include "tiles/SlidingGroundStraight.h"
#include "tiles/Spikes.h"
#include "tiles/EnemySpawnPoint.h"
#include "tiles/MovingPlatform.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/GroundCollider.h"

namespace grel {
namespace {

// A level tile of the real templates at a cell of the board, with the settings of one cell.
struct Placed {
  std::string name, tile;
  int row, column;
  std::string settings;  // component overrides, as a flow list; empty for none
};

// A board of real ground tiles ('#', '.' left open) with the real tiles placed on it, and the
// real player with three lives standing on (row, column), switched on.
std::string TileScene(const std::vector<std::string>& rows, const std::vector<Placed>& tiles, int row, int column) {
  std::string text = R"(objects:
  - name: Main Camera
    tag: MainCamera
    position: [19.3, 19, 4]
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
        rows: [)";
  for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? ", \"" : "\"") + rows[i] + "\"";
  text += "]\n    children:\n";
  for (const Placed& p : tiles) {
    text += "      - {name: " + p.name + ", template: Templates/Tiles/" + p.tile + ", position: [" +
            std::to_string(2 * p.row) + ", 0, " + std::to_string(2 * p.column) + "]";
    if (!p.settings.empty()) text += ", components: " + p.settings;
    text += "}\n";
  }
  // After the board, so that its cells are there when the player looks for ground.
  text += R"(  - name: Player
    template: Templates/Characters/Player
    position: [)" + std::to_string(2 * row) + ", 1, " + std::to_string(2 * column) + R"(]
    components:
      - {type: GrelPlayerController, lives: 3, activate: true}
)";
  return text;
}

class TileScenesTest : public ::testing::Test {
 protected:
  void Load(const std::vector<std::string>& rows, const std::vector<Placed>& tiles, int row, int column) {
    ASSERT_TRUE(SceneFile::BuildScene(game->world, TileScene(rows, tiles, row, column), "tiles.yaml"))
        << Log::Captured().back().text;
    game->Run(1);
    player = game->world.FindComponent<GrelPlayerController>();
    ASSERT_NE(player, nullptr);
  }
  // Gestures, each followed by half a second for the step: a tap steps towards -z (screen
  // left), a swipe to the right towards +z, a swipe down towards +x.
  void Tap() {
    game->script.Tap(640, 360);
    game->Run(30);
  }
  void SwipeRight() {
    game->script.Swipe({560, 360}, {720, 360}, 2);
    game->Run(30);
  }
  void Seconds(double s) { game->Run(int(s * 60 + 0.5)); }
  // The ground cell of the board at (row, column): the cell under that point.
  Vec3 Cell(int row, int column) const { return {2.0f * row, 0, 2.0f * column}; }
  bool StandsOn(int row, int column) const {
    GroundCollider* cell = player->StandCell();
    if (!cell) return false;
    const Vec3 at = cell->GetTransform().Position();
    return std::fabs(at.x - 2.0f * row) < 0.05f && std::fabs(at.z - 2.0f * column) < 0.05f;
  }
  template <class T>
  T* Tile(const std::string& name) const {
    SceneObject* go = game->world.FindByName(name);
    return go ? go->GetComponent<T>() : nullptr;
  }

  // A new world for the next case of a table.
  void Fresh() {
    player = nullptr;
    game.reset();
    game = std::make_unique<test::GameWorld>(7);
  }

  std::unique_ptr<test::GameWorld> game = std::make_unique<test::GameWorld>(7);
  GrelPlayerController* player = nullptr;
};

TEST_F(TileScenesTest, SpikesAndFireHurtACharacterStandingOnThemOnlyOnceTheyStrike) {
  const struct {
    const char* tile;
    const char* settings;
  } cases[] = {
      {"Spikes", "[{type: Spikes, phaseTime: 1, spikeUp: false}]"},
      {"Fire", "[{type: FireTile, phaseTime: 1, fireOn: false}]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tile);
    Fresh();
    Load({"##.#"}, {{"Hazard", c.tile, 0, 2, c.settings}}, 0, 3);
    Tap();
    ASSERT_TRUE(StandsOn(0, 2)) << "stepped onto the harmless tile";
    EXPECT_EQ(player->lives, 3);
    Seconds(0.6);  // the tile strikes 1 s after it started
    EXPECT_EQ(player->lives, 2) << "struck where it stands";
    Tap();
    EXPECT_TRUE(StandsOn(0, 1)) << "and it walks on";
    EXPECT_EQ(player->lives, 2);
  }
}

TEST_F(TileScenesTest, AButtonOpensTheDoorThatBarredTheWayAndTheCharacterWalksThrough) {
  Load({"#.#.#"}, {{"Gate", "Door", 0, 1, ""},
                   {"Switch", "Button", 0, 3, "[{type: ButtonTile, switchConnectedTiles: [{object: Board/Gate}]}]"}},
       0, 2);
  Tap();
  EXPECT_TRUE(StandsOn(0, 2)) << "the closed door bars the step";
  SwipeRight();
  ASSERT_TRUE(StandsOn(0, 3)) << "onto the button";
  Door* door = Tile<Door>("Gate");
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->DoorOpened());
  Seconds(0.5);
  Tap();
  Tap();
  EXPECT_TRUE(StandsOn(0, 1)) << "through the open door's cell";
  Tap();
  EXPECT_TRUE(StandsOn(0, 0));
}

TEST_F(TileScenesTest, ACharacterRidesAPlatformAcrossAPitAndStepsOffBeyond) {
  Load({"#...#"},
       {{"Raft", "MovingPlatform", 0, 3,
         "[{type: MovingPlatform, movingDirection: Vertical, positiveMoves: 2, negativeMoves: 0, "
         "platformChangeDelay: 1.5}]"}},
       0, 4);
  auto* raft = Tile<MovingPlatform>("Raft");
  ASSERT_NE(raft, nullptr);
  auto platformAt = [&] { return raft->Platform()->Position().z; };
  // It crosses first (1 s), rests 1.5 s, and is back home at 3.5 s, for another 1.5 s.
  Seconds(3.7);
  ASSERT_NEAR(platformAt(), 6.0f, 1e-3f) << "home, by the player";
  Tap();
  ASSERT_EQ(player->GetTransform().Parent(), raft->Platform()) << "on board";
  Seconds(2.0);
  EXPECT_NEAR(platformAt(), 2.0f, 1e-3f);
  EXPECT_NEAR(player->GetTransform().Position().z, 2.0f, 0.05f) << "carried over the pit";
  Tap();
  EXPECT_TRUE(StandsOn(0, 0)) << "off onto the far side";
  EXPECT_EQ(player->lives, 3);
}

TEST_F(TileScenesTest, SlidingGroundCarriesACharacterRoundACornerOntoPlainGround) {
  Load({"#..#", "####"},
       {{"Run", "SlidingStraight", 0, 2, "[{type: SlidingGroundStraight, currentDirection: TOP_BOTTOM}]"},
        {"Bend", "SlidingCorner", 0, 1, "[{type: SlidingGroundCorner, currentDirection: TOP_RIGHT}]"}},
       0, 3);
  game->script.Tap(640, 360);
  bool passedTheBend = false;
  for (int frame = 0; frame < 90; ++frame) {
    game->Run(1);
    passedTheBend = passedTheBend || StandsOn(0, 1);
    EXPECT_FALSE(StandsOn(0, 0)) << "the bend turns it before the end of the row";
  }
  EXPECT_TRUE(passedTheBend);
  EXPECT_TRUE(StandsOn(1, 1)) << "carried one cell on, then round, without another gesture";
  EXPECT_TRUE(player->idle);
  Tap();
  EXPECT_TRUE(StandsOn(1, 0)) << "its own steps again on plain ground";
}

TEST_F(TileScenesTest, AnAxeChopsTheCellInFrontOfItsStandAndABoltHitsTheCharacterInItsLine) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    Placed weapon;
    int row, column;
  } cases[] = {
      {"axe", {"#.#", "###"}, {"Block", "ChoppingBlock", 0, 1, ""}, 1, 1},
      {"bolt", {".###"}, {"Turret", "Shooter", 0, 0, "[{type: WeaponStand, standCycle: [LEFT]}]"}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Load(c.rows, {c.weapon}, c.row, c.column);
    Seconds(0.5);
    EXPECT_EQ(player->lives, 3) << "not yet";
    Seconds(1.5);
    EXPECT_EQ(player->lives, 2) << "the first strike reaches it";
  }
}

TEST_F(TileScenesTest, ASpawnPointRaisesAnEnemyThatStepsOffAndTheLiftGoesDownAgain) {
  Load({"#.#", "###", "###"},
       {{"Lift", "EnemySpawnPoint", 0, 1,
         "[{type: EnemySpawnPoint, numberOfEnemiesToSpawn: 1, spawnEnemyTypes: [{template: Templates/Characters/Chaser}]}]"}},
       2, 2);
  auto* lift = Tile<EnemySpawnPoint>("Lift");
  ASSERT_NE(lift, nullptr);
  Seconds(3.2);
  ASSERT_EQ(lift->activeSpawnedEnemies.size(), 1u);
  auto* enemy = lift->activeSpawnedEnemies[0]->GetSceneObject().GetComponent<GrelAIController>();
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->activate) << "switched on at the top";
  Seconds(2.0);
  ASSERT_NE(enemy->StandCell(), nullptr);
  EXPECT_NE(enemy->GetTransform().Parent(), lift->Lift()) << "it has stepped off";
  EXPECT_FALSE(lift->Spawning()) << "and the lift has gone down";
  EXPECT_EQ(lift->Top()->LocalPosition(), Vec3(0, -4, 0));
}

TEST(TileRowTest, TheSandboxHasARowOfEveryTileKindThatStartsCleanly) {
  test::GameWorld game(3);
  Log::ClearCapture();
  ASSERT_TRUE(game.world.LoadSceneNow("Sandbox"));
  game.Run(60 * 6);
  for (const LogEntry& e : Log::Captured()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
  const World& w = game.world;
  EXPECT_EQ(w.FindComponents<Spikes>().size(), 7u);
  EXPECT_EQ(w.FindComponents<FireTile>().size(), 7u);
  EXPECT_EQ(w.FindComponents<ButtonTile>().size(), 1u);
  EXPECT_EQ(w.FindComponents<Door>().size(), 2u);
  EXPECT_EQ(w.FindComponents<MovingPlatform>().size(), 3u);
  EXPECT_EQ(w.FindComponents<SlidingGroundStraight>().size(), 9u);
  EXPECT_EQ(w.FindComponents<SlidingGroundCorner>().size(), 4u);
  EXPECT_EQ(w.FindComponents<ChoppingBlock>().size(), 3u);
  EXPECT_EQ(w.FindComponents<Shooter>().size(), 2u);
  ASSERT_EQ(w.FindComponents<EnemySpawnPoint>().size(), 1u);
  EXPECT_TRUE(AudioClipRepo::instance && AudioClipRepo::instance->spikeUp && AudioClipRepo::instance->spikeDown);
  // The button opens both doors of its wall.
  auto* button = w.FindComponent<ButtonTile>();
  ASSERT_EQ(button->switchConnectedTiles.size(), 2u);
  for (const auto& door : button->switchConnectedTiles) EXPECT_TRUE(door && door->GetSceneObject().GetComponent<Door>());
  // The lift has raised its first enemy by now, far from the player at the start.
  EXPECT_EQ(w.FindComponent<EnemySpawnPoint>()->activeSpawnedEnemies.size(), 1u);
}

}  // namespace
}  // namespace grel
