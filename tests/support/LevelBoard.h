#pragma once
// A headless world for board assembly: the level mode's camera (as the scene "Game2" places it,
// on a 1280 x 720 screen), an object pool, a pattern library whose lists a test fills with
// templates of its own making, and a BoardManager laying under "Board". Cells of 2 units, a
// board 7 cells wide, characters 1 unit above their cells.
#include <string>
#include <vector>

#include "app/Registration.h"
#include "patterns/BoardManager.h"
#include "patterns/Pattern.h"
#include "patterns/PatternLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"

namespace grel::test {

class LevelBoard {
 public:
  using Type = Pattern::Type;
  using EnemyType = Pattern::EnemyType;

  LevelBoard() {
    Log::SetEcho(false);
    Log::ClearCapture();
    TemplateStore::Clear();
    RegisterAllTypes();
    PatternSettings::ResetForTest();
    PatternSettings::tiledSize = 2;
    PatternSettings::gridX = 7;
    PatternSettings::playerYOffset = 1;
    Screen::SetSize(1280, 720);
    Random::Seed(1);
    PatternLoader::instance.Reset();
    GrelObjectPool::instance.Reset();
    physics.Attach(world);
    camera = world.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition(kCameraStart);
    camera->GetTransform().SetEuler({55, -90, 0});
    camera->AddComponent<Camera>()->fieldOfView = 50;
    pool = world.CreateObject("GrelObjectPool")->AddComponent<GrelObjectPool>();
    loader = world.CreateObject("PatternLoader")->AddComponent<PatternLoader>();
    loader->patternsLoaded = true;  // the lists are the test's
    container = world.CreateObject("Board");
    board = world.CreateObject("BoardManager")->AddComponent<BoardManager>();
    board->patternParentContainer = Ref<Transform>(&container->GetTransform());
    board->characterPrefab = Ref<Transform>(&TemplateStore::NewObject("Hero")->GetTransform());
  }
  ~LevelBoard() {
    PatternLoader::instance.Reset();
    GrelObjectPool::instance.Reset();
    TemplateStore::Clear();
    Log::SetEcho(true);
  }
  LevelBoard(const LevelBoard&) = delete;
  LevelBoard& operator=(const LevelBoard&) = delete;

  static constexpr Vec3 kCameraStart{13.3f, 19, 0};

  // A pattern template of `rows` rows; a Start pattern gets its "Start_Symbol" on its middle cell.
  static SceneObject* MakePattern(const std::string& name, Type type, int rows = 1, int bottom = -1, int top = -1,
                                  int enemyCount = 0, EnemyType enemyType = EnemyType::Easy) {
    SceneObject* t = TemplateStore::NewObject(name);
    Pattern* p = t->AddComponent<Pattern>();
    p->type = type;
    p->enemyType = enemyType;
    p->gridZ = rows;
    p->bottomEntrances = bottom;
    p->topEntrances = top;
    p->enemyCount = enemyCount;
    if (type == Type::Start) AddChild(*t, "Start_Symbol", {0, 0, 0});
    return t;
  }
  static SceneObject* AddChild(SceneObject& parent, const std::string& name, const Vec3& local) {
    SceneObject* child = TemplateStore::NewObject(name);
    child->GetTransform().SetParent(&parent.GetTransform());
    child->GetTransform().SetLocalPosition(local);
    return child;
  }
  // A level tile with a model of its own (no pool needed) at a local position of the pattern.
  static LevelTiles* AddTile(SceneObject& pattern, const Vec3& local) {
    SceneObject* tile = AddChild(pattern, "Tile", local);
    AddChild(*tile, "Model", {0, 0, 0});
    return tile->AddComponent<LevelTiles>();
  }

  // Into the library's list of the template's kind (and its entrance list beside it).
  void Add(SceneObject* t) {
    const Pattern& p = *t->GetComponent<Pattern>();
    auto put = [&](PatternLoader::TemplateList& list, std::vector<int>* entrances) {
      list.emplace_back(t);
      if (entrances) entrances->push_back(p.bottomEntrances);
    };
    PatternLoader& l = *loader;
    switch (p.type) {
      case Type::Start: put(l.startPatterns, nullptr); break;
      case Type::Connector: put(l.connectorPatterns, nullptr); break;
      case Type::End: put(l.endPatterns, nullptr); break;
      case Type::Introductory: put(l.introductoryPatterns, nullptr); break;
      case Type::Easy: put(l.easyPatterns, &l.easyPatterns_Entrances); break;
      case Type::Medium: put(l.mediumPatterns, &l.mediumPatterns_Entrances); break;
      case Type::Hard: put(l.hardPatterns, &l.hardPatterns_Entrances); break;
      case Type::Enemy:
        switch (p.enemyType) {
          case EnemyType::Easy: put(l.enemyEasyPatterns, &l.enemyEasyPatterns_Entrances); break;
          case EnemyType::Easy_Boss: put(l.enemyEasyBossPatterns, &l.enemyEasyBossPatterns_Entrances); break;
          case EnemyType::Medium: put(l.enemyMediumPatterns, &l.enemyMediumPatterns_Entrances); break;
          case EnemyType::Medium_Boss: put(l.enemyMediumBossPatterns, &l.enemyMediumBossPatterns_Entrances); break;
          case EnemyType::Hard: put(l.enemyHardPatterns, &l.enemyHardPatterns_Entrances); break;
          case EnemyType::Hard_Boss: put(l.enemyHardBossPatterns, &l.enemyHardBossPatterns_Entrances); break;
        }
        break;
    }
  }

  // One template in each of the nine difficulty lists, named after the query that serves it,
  // each fitting any mask; with a Start, a Connector and an End of one row each.
  void AddOneOfEach(int enemyCount = 1) {
    Add(MakePattern("Start", Type::Start));
    Add(MakePattern("Connector", Type::Connector));
    Add(MakePattern("End", Type::End));
    Add(MakePattern("Easy", Type::Easy));
    Add(MakePattern("Medium", Type::Medium));
    Add(MakePattern("Hard", Type::Hard));
    const std::pair<EnemyType, const char*> enemies[] = {
        {EnemyType::Easy, "EnemyEasy"},     {EnemyType::Easy_Boss, "EnemyEasyBoss"},
        {EnemyType::Medium, "EnemyMedium"}, {EnemyType::Medium_Boss, "EnemyMediumBoss"},
        {EnemyType::Hard, "EnemyHard"},     {EnemyType::Hard_Boss, "EnemyHardBoss"}};
    for (const auto& [type, name] : enemies) Add(MakePattern(name, Type::Enemy, 1, -1, -1, enemyCount, type));
  }

  // The names of the laid copies, in placement order.
  std::vector<std::string> Laid() const {
    std::vector<std::string> names;
    for (const auto& p : board->spawnedPatterns)
      if (p) names.push_back(p->GetSceneObject().Name());
    return names;
  }

  void Run(int frames, double seconds = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) world.Frame(seconds);
  }
  Vec3 CameraPosition() const { return camera->GetTransform().Position(); }

  PhysicsSystem physics;  // outlives the world
  World world;
  SceneObject* camera = nullptr;
  GrelObjectPool* pool = nullptr;
  PatternLoader* loader = nullptr;
  SceneObject* container = nullptr;
  BoardManager* board = nullptr;
};

}  // namespace grel::test
