#pragma once
// A small hand-made board for tile-world tests: a pattern frame with cells of 2 units, a physics
// world, and characters standing on cells.
#include <map>
#include <string>
#include <utility>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Body.h"
#include "tileworld/GrelCharacterController.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"

namespace grel::test {

inline constexpr int kGround = 8, kBarrier = 9, kCharacter = 10, kPickup = 12;

// A character whose steps a test chooses.
class SteppingCharacter : public GrelCharacterController {
 public:
  void Step(int h, int v) {
    SetDirection(h, v);
    AttemptMove();
  }
  int lifeLostCalls = 0;
  int lastLives = -1;

 protected:
  void LifeLost(int currentLives) override {
    ++lifeLostCalls;
    lastLives = currentLives;
    GrelCharacterController::LifeLost(currentLives);
  }
};

class Board {
 public:
  Board() {
    Log::SetEcho(false);
    PatternSettings::tiledSize = 2;
    PatternSettings::playerYOffset = 1;
    physics.Attach(world);
    frame = world.CreateObject("Pattern");
  }
  ~Board() { Log::SetEcho(true); }

  // A tile at grid (x, z) with its cell (tagged `tag`) as first child; returns the tile.
  template <class Tile = LevelTiles>
  Tile* AddCell(int x, int z, const std::string& tag = "Untagged") {
    SceneObject* tileObject = world.CreateObject("Tile", &frame->GetTransform());
    tileObject->GetTransform().SetLocalPosition({2.0f * x, 0, 2.0f * z});
    SceneObject* cell = world.CreateObject("Cell", &tileObject->GetTransform());
    cell->SetTag(tag);
    cell->SetLayer(kGround);
    auto* box = cell->AddComponent<BoxCollider>();
    box->center = {0, -0.45f, 0};
    box->size = {2, 1, 2};
    cell->AddComponent<GroundCollider>();
    Tile* tile = tileObject->AddComponent<Tile>();
    tile->Initialize();
    cells[{x, z}] = cell->GetComponent<GroundCollider>();
    return tile;
  }

  // A row of plain cells from x0 to x1 at z.
  void AddRow(int x0, int x1, int z) {
    for (int x = x0; x <= x1; ++x) AddCell(x, z);
  }

  template <class C = SteppingCharacter>
  C* AddCharacter(int x, int z, const std::string& name = "Hero") {
    SceneObject* go = world.CreateObject(name);
    go->SetActive(false);
    go->SetLayer(kCharacter);
    go->GetTransform().SetPosition(CellWorld(x, z) + Vec3(0, 1, 0));
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {1, 1, 1};
    go->AddComponent<Body>()->isKinematic = true;
    C* c = go->AddComponent<C>();
    c->groundLayerMask.value = 1u << kGround;
    c->barrierLayerMask.value = 1u << kBarrier;
    c->moveTime = 0.4f;
    SceneObject* body = world.CreateObject("Body", &go->GetTransform());
    c->characterBase = Ref<Transform>(&body->GetTransform());
    go->SetActive(true);
    return c;
  }

  // A barrier box standing on the cell (x, z).
  SceneObject* AddBarrier(int x, int z, const std::string& tag = "Untagged") {
    SceneObject* wall = world.CreateObject("Wall");
    wall->SetLayer(kBarrier);
    wall->SetTag(tag);
    wall->GetTransform().SetPosition(CellWorld(x, z) + Vec3(0, 1, 0));
    wall->AddComponent<BoxCollider>()->size = {1.6f, 2, 1.6f};
    return wall;
  }

  // The scene's event hub (a fresh single instance).
  GrelManager* AddManager() {
    GrelManager::instance.Reset();
    return world.CreateObject("GrelManager")->AddComponent<GrelManager>();
  }

  Vec3 CellWorld(int x, int z) const { return frame->GetTransform().PointToWorld({2.0f * x, 0, 2.0f * z}); }
  GroundCollider* Cell(int x, int z) { return cells.at({x, z}); }

  void Run(int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }
  void RunSeconds(double seconds, double dt = 1.0 / 60) { Run(int(seconds / dt + 0.5), dt); }

  PhysicsSystem physics;
  World world;
  SceneObject* frame = nullptr;
  std::map<std::pair<int, int>, GroundCollider*> cells;
};

}  // namespace grel::test
