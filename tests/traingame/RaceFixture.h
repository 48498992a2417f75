#pragma once
// A small race built in code: a physics world with scripted input, a race controller with one
// empty layout, and helpers for cars, trains and walls. Scene loads are recorded, not built.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "traingame/AIcontrol.h"
#include "traingame/CarControl.h"
#include "traingame/GameManager.h"
#include "traingame/RaceReport.h"
#include "support/RecordingAndroidBridge.h"

namespace grel::test {

class RaceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    dir = std::filesystem::temp_directory_path() /
          ("grel-race-unit-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PersistentStore::SetFile(dir / "store.txt");
    GameManager::instance.Reset();
    RaceReport::Record(RaceLoss::None);
    world.AddSystem(&input);
    physics.Attach(world);
    world.SetBuildScenes({"Menu", "Game", "GameOver"});
    world.SetSceneSource([this](World&, const std::string& name) {
      loaded += name + ";";
      return true;
    });
  }
  void TearDown() override {
    for (SceneObject* root : world.RootObjects()) world.Destroy(root);
    world.Frame(0);
    GameManager::instance.Reset();
    PersistentStore::SetFile({});
    TemplateStore::Clear();
    std::filesystem::remove_all(dir);
    Log::SetEcho(true);
  }

  // One physics step per frame.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(World::kPhysicsStep);
  }

  // A race controller whose one layout is empty; `ready` skips the 2 s wait.
  GameManager* Manager(bool ready = true) {
    SceneObject* go = world.CreateObject("GameManager");
    auto* manager = go->AddComponent<GameManager>();
    manager->Levels = {nullptr, Ref<SceneObject>(TemplateStore::NewObject("Layout"))};
    world.Frame(0);  // its start
    manager->Ready = ready;
    return manager;
  }

  SceneObject* Solid(const std::string& name, Vec3 at, Vec3 size, const std::string& tag = "Untagged") {
    SceneObject* go = world.CreateObject(name);
    go->SetTag(tag);
    go->GetTransform().SetPosition(at);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  Body* AddBody(SceneObject* go, bool kinematic) {
    auto* body = go->AddComponent<Body>();
    body->isKinematic = kinematic;
    body->useGravity = false;
    return body;
  }
  CarControl* PlayerCar(Vec3 at = {0, 0.75f, 0}) {
    SceneObject* go = Solid("PlayerCar", at, {1.9f, 1.2f, 3.8f}, "Player");
    AddBody(go, false);
    auto* car = go->AddComponent<CarControl>();
    car->speed = 30;
    car->BreakSpeed = 5;
    return car;
  }
  AIcontrol* Rival(Vec3 at = {0, 0.75f, 0}) {
    SceneObject* go = Solid("Rival", at, {1.9f, 1.2f, 3.8f}, "AI");
    AddBody(go, false);
    return go->AddComponent<AIcontrol>();
  }
  static Body& BodyOf(Component* c) { return *c->GetComponent<Body>(); }

  // What was asked of the phone's side: "showInterstitialAdb(GameManager, vemmessage)", ...
  std::vector<std::string>& Bridged() { return bridge.calls(); }

  std::filesystem::path dir;
  test::ScopedRecordingAndroidBridge bridge;
  std::string loaded;  // scenes loaded, in order, each followed by ';'
  ScriptedInput script;
  InputSystem input{&script};
  PhysicsSystem physics;  // outlives the world
  World world;
};

}  // namespace grel::test
