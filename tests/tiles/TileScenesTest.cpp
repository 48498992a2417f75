#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <map>

#include <yaml-cpp/yaml.h>

#include "patterns/PatternFile.h"
#include "support/DungeonCamera.h"
#include "support/GameWorld.h"
#include "tileworld/LevelTiles.h"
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

// A pattern of real ground tiles ('#', '.' left open) with the real tiles placed on it (each a
// legend entry of its own, named, with the settings of its cell), laid as a mode lays a pattern
// so that cell (row, column) stands at world (2 row, 0, 2 column).
std::string BoardPattern(std::vector<std::string> rows, const std::vector<Placed>& tiles) {
  while (rows.size() < 7) rows.push_back(std::string(rows[0].size(), '.'));
  std::string legend = "legend:\n";
  char symbol = 'a';
  std::map<std::string, char> symbols;
  for (const Placed& p : tiles) symbols[p.name] = symbol++;
  for (const Placed& p : tiles) {
    char c = symbols[p.name];
    rows[std::size_t(p.row)][std::size_t(p.column)] = c;
    YAML::Node entry;
    entry["tile"] = p.tile;
    entry["name"] = p.name;
    // The cell's component overrides become Component.field settings; a reference to another
    // placed tile becomes a reference to its cell.
    if (!p.settings.empty())
      for (const auto& component : YAML::Load(p.settings))
        for (const auto& kv : component) {
          std::string key = kv.first.as<std::string>();
          if (key == "type") continue;
          YAML::Node value = YAML::Clone(kv.second);
          if (value.IsSequence())
            for (std::size_t i = 0; i < value.size(); ++i)
              if (value[i].IsMap() && value[i]["object"]) {
                std::string path = value[i]["object"].as<std::string>();
                YAML::Node cell;
                cell["cell"] = std::string(1, symbols[path.substr(path.rfind('/') + 1)]);
                value[i] = cell;
              }
          entry[component["type"].as<std::string>() + "." + key] = value;
        }
    YAML::Emitter out;
    out << YAML::Flow << entry;
    legend += "  " + std::string(1, c) + ": " + out.c_str() + "\n";
  }
  std::string text = "pattern: {type: Easy, gridZ: " + std::to_string(rows[0].size()) + "}\n" + legend + "grid: |\n";
  for (const auto& r : rows) text += "  " + r + "\n";
  return text;
}

const std::string kTileScene = test::DungeonSceneHead(4);

class TileScenesTest : public ::testing::Test {
 protected:
  void Load(const std::vector<std::string>& rows, const std::vector<Placed>& tiles, int row, int column) {
    World& world = game->world;
    ASSERT_TRUE(SceneFile::BuildScene(world, kTileScene, "tiles.yaml"));
    PatternLayout layout;
    PatternError error;
    ASSERT_TRUE(PatternFile::Read(BoardPattern(rows, tiles), "board.yaml", layout, error)) << error.Text();
    SceneObject* board = world.Copy(*layout.root, -PatternFile::CellPosition(0, 0, layout.width, layout.length),
                                    math::Identity());
    // As a mode does with a pattern it lays: the cells are there before the player looks for ground.
    for (LevelTiles* tile : board->FindAllInChildren<LevelTiles>()) tile->Initialize();
    SceneObject* hero = world.Copy(*TemplateStore::Load("Templates/Characters/Player"),
                                   Vec3(2.0f * row, 1, 2.0f * column), math::Identity());
    auto* controller = hero->GetComponent<GrelPlayerController>();
    ASSERT_NE(controller, nullptr);
    controller->lives = 3;
    controller->activate = true;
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
