#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "patterns/BoardManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TemplateStore.h"
#include "support/LevelBoard.h"
#include "tileworld/Bullet.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/GroundCollider.h"

namespace grel {
namespace {

using test::LevelBoard;
using Type = Pattern::Type;
using EnemyType = Pattern::EnemyType;

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

int Count(const std::vector<std::string>& names, const std::string& name) {
  return int(std::count(names.begin(), names.end(), name));
}

// ---- the difficulty rules ----

struct LadderRow {
  int level;
  int budget;
  const char* enemyQuery;  // the list that serves the enemy ladder
  const char* plainQuery;
};

// With the defaults (easy index 5, medium band 10, a boss every 5 levels).
const LadderRow kLadder[] = {
    {1, 0, "EnemyEasy", "Easy"},         {2, 1, "EnemyEasy", "Easy"},
    {3, 1, "EnemyEasy", "Easy"},         {4, 2, "EnemyEasy", "Easy"},
    {5, 2, "EnemyEasyBoss", "Medium"},   {6, 2, "EnemyMedium", "Medium"},
    {7, 2, "EnemyMedium", "Medium"},     {8, 3, "EnemyMedium", "Medium"},
    {9, 3, "EnemyMedium", "Medium"},     {10, 3, "EnemyMediumBoss", "Medium"},
    {11, 3, "EnemyMedium", "Medium"},    {12, 3, "EnemyMedium", "Medium"},
    {13, 3, "EnemyMedium", "Medium"},    {14, 3, "EnemyMedium", "Medium"},
    {15, 3, "EnemyMediumBoss", "Hard"},  {16, 4, "EnemyHard", "Hard"},
    {17, 4, "EnemyHard", "Hard"},        {18, 4, "EnemyHard", "Hard"},
    {19, 4, "EnemyHard", "Hard"},        {20, 4, "EnemyHardBoss", "Hard"},
    {21, 4, "EnemyHard", "Hard"},        {22, 4, "EnemyHard", "Hard"},
    {23, 4, "EnemyHard", "Hard"},        {24, 4, "EnemyHard", "Hard"},
    {25, 4, "EnemyHardBoss", "Hard"},    {26, 4, "EnemyHard", "Hard"},
    {27, 4, "EnemyHard", "Hard"},        {28, 4, "EnemyHard", "Hard"},
    {29, 4, "EnemyHard", "Hard"},        {30, 4, "EnemyHardBoss", "Hard"},
};

TEST(BoardManagerTest, TheLadderTableOfLevelsOneToThirtyFollowsTheDefaults) {
  LevelBoard b;
  b.AddOneOfEach();
  for (const LadderRow& row : kLadder) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    EXPECT_EQ(b.board->EnemyBudget(row.level), row.budget);
    EXPECT_EQ(b.board->IsBossLevel(row.level), row.level % 5 == 0);
    SceneObject* enemy = b.board->AskEnemyLadder(row.level, 1);
    SceneObject* plain = b.board->AskPlainLadder(row.level, 1);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(enemy->Name(), row.enemyQuery);
    EXPECT_EQ(plain->Name(), row.plainQuery);
  }
}

TEST(BoardManagerTest, TheBudgetIsTheWholeLogarithmOfTheLevelAndNoneBelowLevelOne) {
  LevelBoard b;
  const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {1, 0}, {31, 4}, {32, 5}, {63, 5}, {64, 6}, {1000, 9}};
  for (const auto& [level, budget] : cases) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(b.board->EnemyBudget(level), budget);
  }
}

TEST(BoardManagerTest, ABossIntervalOfZeroMakesNoLevelABossLevelAndTheBoardIsStillBuilt) {
  LevelBoard b;
  b.AddOneOfEach();
  b.board->levelIntervalTillBoss = 0;
  const std::pair<int, const char*> cases[] = {{0, "EnemyEasy"}, {5, "EnemyEasy"}, {10, "EnemyMedium"}, {20, "EnemyHard"}};
  for (const auto& [level, query] : cases) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_FALSE(b.board->IsBossLevel(level));
    SceneObject* enemy = b.board->AskEnemyLadder(level, 1);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Name(), query);
  }
  b.board->SetupScene(10);
  const std::vector<std::string> laid = b.Laid();
  ASSERT_FALSE(laid.empty());
  EXPECT_EQ(laid.back(), "End");
  EXPECT_EQ(Count(laid, "EnemyMediumBoss"), 0);
}

// ---- the build ----

// The middle patterns of boards laid at `level` with seeds 1 to `boards`, one list per board.
std::vector<std::vector<std::string>> Middles(int level, int boards, int minBoardLength, int enemyCount) {
  std::vector<std::vector<std::string>> out;
  for (int seed = 1; seed <= boards; ++seed) {
    LevelBoard b;
    b.AddOneOfEach(enemyCount);
    b.board->minBoardLength = minBoardLength;
    Random::Seed(std::uint64_t(seed));
    b.board->SetupScene(level);
    std::vector<std::string> laid = b.Laid();
    EXPECT_GE(laid.size(), 2u);
    if (laid.size() < 2) continue;
    EXPECT_EQ(laid.front(), "Start");
    EXPECT_EQ(laid.back(), "End");
    out.emplace_back(laid.begin() + 1, laid.end() - 1);
  }
  return out;
}

TEST(BoardManagerTest, LevelOneHasNoBudgetSoEveryMiddlePatternIsEasy) {
  for (const auto& middles : Middles(1, 20, 8, 1)) {
    ASSERT_EQ(middles.size(), 7u);
    EXPECT_EQ(Count(middles, "Easy"), 7);
  }
}

TEST(BoardManagerTest, LevelTwoSpendsItsOneEnemyOnTheFirstMiddlePatternHalfTheTime) {
  int enemyFirst = 0, withEnemy = 0;
  const auto boards = Middles(2, 300, 6, 1);
  for (const auto& middles : boards) {
    ASSERT_EQ(middles.size(), 5u);
    const int enemies = Count(middles, "EnemyEasy");
    EXPECT_LE(enemies, 1);  // the budget of 1 is spent by the first
    EXPECT_EQ(enemies + Count(middles, "Easy"), 5);
    withEnemy += enemies;
    enemyFirst += middles.front() == "EnemyEasy";
  }
  // A draw in [0, 1] above 0.5: one half for the first middle pattern.
  EXPECT_GT(enemyFirst, 120);
  EXPECT_LT(enemyFirst, 180);
  EXPECT_GT(withEnemy, enemyFirst);  // some boards spend it later
}

TEST(BoardManagerTest, AnEnemyPatternWithNoEnemiesLeavesTheBudgetForTheNext) {
  int enemies = 0, middles = 0;
  for (const auto& m : Middles(2, 100, 6, 0)) {
    enemies += Count(m, "EnemyEasy");
    middles += int(m.size());
  }
  // Every middle pattern may be one, each with chance one half.
  EXPECT_GT(enemies, middles * 4 / 10);
  EXPECT_LT(enemies, middles * 6 / 10);
}

TEST(BoardManagerTest, EveryEnemyPatternOfLevelTenComesFromTheMediumBossQuery) {
  int bosses = 0;
  for (const auto& middles : Middles(10, 30, 6, 1)) {
    for (const std::string& name : middles) EXPECT_TRUE(name == "EnemyMediumBoss" || name == "Medium") << name;
    bosses += Count(middles, "EnemyMediumBoss");
  }
  EXPECT_GT(bosses, 0);
}

TEST(BoardManagerTest, MiddlePatternsFitTheFarEndBeforeThemAndTheEndFitsNothing) {
  for (int seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    LevelBoard b;
    b.Add(LevelBoard::MakePattern("Start", Type::Start, 1, 0, 0b0100));
    // The Start's far end fits only "Fits"; "Fits" in turn fits only "Next".
    b.Add(LevelBoard::MakePattern("Fits", Type::Easy, 1, 0b0110, 0b1000));
    b.Add(LevelBoard::MakePattern("Misfit", Type::Easy, 1, 0b0011, 0b1000));
    b.Add(LevelBoard::MakePattern("Next", Type::Easy, 1, 0b1000, 0b0001));
    // No entrance at all: an entrance query never picks it, the End is taken without one.
    b.Add(LevelBoard::MakePattern("End", Type::End, 1, 0, 0));
    b.board->minBoardLength = 3;
    Random::Seed(std::uint64_t(seed));
    b.board->SetupScene(1);
    EXPECT_EQ(b.Laid(), (std::vector<std::string>{"Start", "Fits", "Next", "End"}));
    EXPECT_EQ(b.board->spawnedPatternsEntrances, (std::vector<int>{0b0100, 0b1000, 0b0001, 0}));
  }
}

struct Placement {
  int startRows;
  float startOriginRow;  // local z of the Start's copy, in rows
  float endOriginRow;    // of the 7-row End after it
  float farEdge;
};

TEST(BoardManagerTest, PatternsOfEvenAndOddLengthSitOnTheirRowsAndMoveTheEdgeByTheirLength) {
  const Placement cases[] = {
      {8, -3.5f, -11.5f, -15},  // 8 rows at edge 0: origin -3.5, edge -8
      {7, -3.5f, -10.5f, -14},  // 7 rows: origin -3.5, edge -7
      {2, -0.5f, -5.5f, -9},
      {1, -0.5f, -4.5f, -8},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(std::to_string(c.startRows) + "-row start");
    LevelBoard b;
    b.Add(LevelBoard::MakePattern("Start", Type::Start, c.startRows));
    b.Add(LevelBoard::MakePattern("End", Type::End, 7));
    b.board->minBoardLength = 1;  // the Start alone is long enough
    b.board->SetupScene(1);
    ASSERT_EQ(b.Laid(), (std::vector<std::string>{"Start", "End"}));
    EXPECT_FLOAT_EQ(b.board->spawnedPatterns[0]->LocalPosition().z, c.startOriginRow * 2);
    EXPECT_FLOAT_EQ(b.board->spawnedPatterns[1]->LocalPosition().z, c.endOriginRow * 2);
    EXPECT_FLOAT_EQ(b.board->newPatternStartZ, c.farEdge);
  }
}

TEST(BoardManagerTest, TheCharacterStandsOnTheStartMarkWithTheBoardsStyleAndRotation) {
  LevelBoard b;
  SceneObject* hero = TemplateStore::NewObject("Hero");
  hero->AddComponent<GrelPlayerController>()->movementStyle = GrelCharacterController::MovementStyle::CONTINUOS_JUMP;
  b.board->characterPrefab = Ref<Transform>(&hero->GetTransform());
  b.board->movementStyle = GrelCharacterController::MovementStyle::DISCRETE_WALK;
  b.board->initialCharacterRotation = {0, 180, 0};
  SceneObject* start = LevelBoard::MakePattern("Start", Type::Start, 5);
  start->GetTransform().GetChild(0)->SetLocalPosition({-2, 0, 4});
  b.Add(start);
  b.Add(LevelBoard::MakePattern("End", Type::End, 3));
  b.board->minBoardLength = 1;
  b.board->SetupScene(1);
  ASSERT_TRUE(b.board->activeCharacter);
  Transform& character = *b.board->activeCharacter;
  EXPECT_EQ(character.Parent(), &b.container->GetTransform());
  // The 5-row start's origin is at row -2.5 (z -5); the mark 4 units on, and 1 unit up.
  const Vec3 at = character.Position();
  EXPECT_FLOAT_EQ(at.x, -2);
  EXPECT_FLOAT_EQ(at.y, 1);
  EXPECT_FLOAT_EQ(at.z, -1);
  EXPECT_FLOAT_EQ(b.board->initialCharacterZPosition, -1);
  EXPECT_NEAR(glm::dot(character.Forward(), Vec3(0, 0, -1)), 1, 1e-5);
  auto* controller = character.GetSceneObject().GetComponent<GrelPlayerController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->movementStyle, GrelCharacterController::MovementStyle::DISCRETE_WALK);
  EXPECT_EQ(int(b.world.FindComponents<GrelPlayerController>().size()), 1);  // one character, first pass only
}

// ---- the camera ----

// A pattern with a tile on each of its cells, 7 across and `rows` along.
SceneObject* TiledPattern(const std::string& name, Type type, int rows) {
  SceneObject* t = LevelBoard::MakePattern(name, type, rows);
  for (int a = 0; a < 7; ++a)
    for (int c = 0; c < rows; ++c) LevelBoard::AddTile(*t, {float(a - 3) * 2, 0, float(c - rows / 2) * 2});
  return t;
}

TEST(BoardManagerTest, ABoardThatFitsTheScreenLeavesTheCameraOnItsMiddle) {
  LevelBoard b;
  b.Add(TiledPattern("Start", Type::Start, 3));
  b.Add(TiledPattern("End", Type::End, 3));
  b.board->minBoardLength = 1;
  b.board->SetupScene(1);
  EXPECT_FALSE(b.board->boardOverflow);
  EXPECT_LT(b.board->xMax, 1);
  EXPECT_LT(b.board->yMax, 1);
  const Vec3 middle = LevelBoard::kCameraStart + Vec3(0, 0, -6);  // 6 rows of 2 units, half way
  ExpectNear(b.CameraPosition(), middle);
  // The character walks to the far end: the camera stays.
  b.board->activeCharacter->SetPosition({0, 1, -11});
  b.Run(60);
  ExpectNear(b.CameraPosition(), middle);
}

TEST(BoardManagerTest, ALongBoardPansFromItsStartEndToItsFarEndWithTheCharacter) {
  LevelBoard b;
  b.Add(TiledPattern("Start", Type::Start, 7));
  b.Add(TiledPattern("Easy", Type::Easy, 7));
  b.Add(TiledPattern("End", Type::End, 7));
  b.board->minBoardLength = 30;
  b.board->SetupScene(1);  // 5 patterns of 7 rows reach the minimum, then the End: 42 rows
  ASSERT_EQ(b.board->newPatternStartZ, -42);
  ASSERT_TRUE(b.board->boardOverflow);
  const Vec3 middle = LevelBoard::kCameraStart + Vec3(0, 0, -42);
  const Vec3 startView = b.board->cameraXMaxPosition, farView = b.board->cameraXMinPosition;
  EXPECT_GT(startView.z, middle.z);
  EXPECT_NEAR(startView.z - middle.z, middle.z - farView.z, 1e-4);
  ExpectNear(b.CameraPosition(), startView);  // the board opens on its start
  // The right-edge test point (the start end's rightmost tile, one row towards the screen's
  // bottom) was beyond the edge from the middle and is brought to it, as far as one rate of
  // viewport per unit (measured at the world's origin) brings a point at another depth.
  Camera* camera = b.camera->GetComponent<Camera>();
  const float edge = camera->WorldToViewport(b.board->xMaxPosition + Vec3(2, 0, 0)).x;
  EXPECT_GT(b.board->xMax, 1.2);
  EXPECT_NEAR(edge, 1, 0.06);

  // The character at the far end: the camera glides there and no further.
  b.board->activeCharacter->SetPosition({0, 1, b.board->initialCharacterZPosition - 84});
  b.Run(30);
  const float halfWay = b.CameraPosition().z;
  EXPECT_LT(halfWay, startView.z);
  EXPECT_GT(halfWay, farView.z);
  b.Run(600);
  EXPECT_NEAR(b.CameraPosition().z, farView.z, 0.05);
  b.board->activeCharacter->SetPosition({0, 1, -200});  // past the end: progress is clamped
  b.Run(600);
  EXPECT_NEAR(b.CameraPosition().z, farView.z, 1e-4);
}

TEST(BoardManagerTest, ABoardTallerThanTheScreenSpreadsTheCameraPathUpAndDown) {
  LevelBoard b;
  SceneObject* start = TiledPattern("Start", Type::Start, 1);
  LevelBoard::AddTile(*start, {-30, 0, 0});  // far above the top of the screen
  b.Add(start);
  b.Add(TiledPattern("End", Type::End, 1));
  b.board->minBoardLength = 1;
  b.board->SetupScene(1);
  EXPECT_GT(b.board->yMax, 1);
  EXPECT_TRUE(b.board->boardOverflow);
  EXPECT_EQ(b.board->yMaxPosition, Vec3(-30, 0, -1));
  const float v = b.board->cameraXMaxPosition.y - LevelBoard::kCameraStart.y;
  EXPECT_GT(v, 0);
  EXPECT_NEAR(LevelBoard::kCameraStart.y - b.board->cameraXMinPosition.y, v, 1e-4);
  EXPECT_FLOAT_EQ(b.CameraPosition().y, LevelBoard::kCameraStart.y);  // not moved until the follow
  b.Run(5);
  EXPECT_GT(b.CameraPosition().y, LevelBoard::kCameraStart.y);
}

// ---- taking the board down ----

TEST(BoardManagerTest, ClearBoardLeavesNoEnemyBulletTileModelOrClaimedCellOfTheOldBoard) {
  LevelBoard b;
  SceneObject* groundModel = TemplateStore::NewObject("GroundModel");
  groundModel->AddComponent<GroundCollider>();
  SceneObject* bulletTemplate = TemplateStore::NewObject("Bullet");
  bulletTemplate->AddComponent<Bullet>();
  auto pooledTiles = [&](SceneObject* pattern) {
    for (int a = 0; a < 3; ++a) {
      SceneObject* tile = LevelBoard::AddChild(*pattern, "Tile", {float(a) * 2, 0, 0});
      tile->AddComponent<LevelTiles>()->levelTilePrefab = Ref<Transform>(&groundModel->GetTransform());
    }
    SceneObject* enemy = LevelBoard::AddChild(*pattern, "Chaser", {0, 1, 0});
    enemy->AddComponent<GrelAIController>();
    return pattern;
  };
  b.Add(pooledTiles(LevelBoard::MakePattern("Start", Type::Start, 2)));
  b.Add(pooledTiles(LevelBoard::MakePattern("End", Type::End, 2)));
  b.board->minBoardLength = 1;
  b.board->SetupScene(1);
  b.Run(1);  // the board comes to life
  ASSERT_EQ(b.world.FindComponents<GrelAIController>().size(), 2u);
  std::vector<GroundCollider*> cells = b.world.FindComponents<GroundCollider>();
  ASSERT_EQ(cells.size(), 6u);
  for (GroundCollider* cell : cells) cell->occupied = true;
  // Two bullets in flight, one under a pattern and one loose in the scene.
  Transform* inPattern = b.pool->SpawnObject(&bulletTemplate->GetTransform());
  inPattern->SetParent(b.board->spawnedPatterns[0].Get());
  inPattern->GetSceneObject().SetActive(true);
  Transform* loose = b.pool->SpawnObject(&bulletTemplate->GetTransform());
  loose->GetSceneObject().SetActive(true);

  b.board->ClearBoard();
  EXPECT_TRUE(b.board->spawnedPatterns.empty());
  EXPECT_TRUE(b.board->spawnedPatternsEntrances.empty());
  b.Run(1);
  EXPECT_TRUE(b.world.FindComponents<GrelAIController>(true).empty());
  EXPECT_TRUE(b.world.FindComponents<Bullet>().empty());
  EXPECT_EQ(b.world.FindComponents<Bullet>(true).size(), 2u);  // parked in the pool
  EXPECT_FALSE(b.board->activeCharacter);
  EXPECT_EQ(b.container->GetTransform().ChildCount(), 0);
  // The tile models went back to the pool, free and with their cells unclaimed.
  const auto& models = b.pool->myPool["GroundModel"];
  ASSERT_EQ(models.size(), 6u);
  for (const auto& model : models) {
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->GetSceneObject().ActiveInTree());
    EXPECT_FALSE(model->GetSceneObject().GetComponent<GroundCollider>()->occupied);
  }
}

// ---- a library that cannot make a board ----

struct Missing {
  const char* what;
  std::vector<Type> kinds;  // what the library holds
  const char* error;
  std::vector<std::string> laid;
};

TEST(BoardManagerTest, AnEmptyStartEndOrConnectorListStopsTheBuildWithAnErrorNamingIt) {
  const Missing cases[] = {
      {"no Start", {Type::End, Type::Connector, Type::Easy}, "there is no Start pattern", {}},
      {"no End", {Type::Start, Type::Connector, Type::Easy}, "there is no End pattern",
       {"Start", "Easy", "Easy", "Easy"}},
      {"no Connector", {Type::Start, Type::End}, "there is no Connector pattern", {"Start"}},
  };
  for (const Missing& c : cases) {
    SCOPED_TRACE(c.what);
    LevelBoard b;
    for (Type kind : c.kinds) b.Add(LevelBoard::MakePattern(Pattern::TypeName(kind), kind, 1, 1, 1));
    b.board->minBoardLength = 4;
    b.board->SetupScene(1);
    EXPECT_TRUE(Log::Contains(c.error, LogLevel::Error));
    EXPECT_EQ(b.Laid(), c.laid);
    EXPECT_EQ(bool(b.board->activeCharacter), !c.laid.empty());
    b.Run(3);  // the scene goes on
  }
}

TEST(BoardManagerTest, AStartWithoutItsMarkOrAPatternWithoutRowsStopsTheBuild) {
  {
    LevelBoard b;
    b.Add(LevelBoard::MakePattern("Start", Type::Start));
    b.loader->startPatterns.back()->GetTransform().GetChild(0)->GetSceneObject().SetName("Elsewhere");
    b.Add(LevelBoard::MakePattern("End", Type::End));
    b.board->SetupScene(1);
    EXPECT_TRUE(Log::Contains("has no \"Start_Symbol\"", LogLevel::Error));
    EXPECT_FALSE(b.board->activeCharacter);
    EXPECT_EQ(b.Laid(), std::vector<std::string>{"Start"});
  }
  {
    LevelBoard b;
    b.Add(LevelBoard::MakePattern("Start", Type::Start));
    b.Add(LevelBoard::MakePattern("Flat", Type::Easy, 0));  // would never lengthen the board
    b.Add(LevelBoard::MakePattern("End", Type::End));
    b.board->SetupScene(1);
    EXPECT_TRUE(Log::Contains("\"Flat\" cannot be laid: gridZ is 0", LogLevel::Error));
    EXPECT_EQ(b.Laid(), std::vector<std::string>{"Start"});
  }
}

}  // namespace
}  // namespace grel
