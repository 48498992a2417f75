/*
 * Building a GameWorld first puts process-wide state at a known start (resource root, templates,
 * settings, singletons, random seed, screen size), then hands its own systems and scene source to
 * its World. Run advances that world in frames of 1/60 s, with input coming from the script the
 * input system points at. Because so much of the state is global, two of these alive at once would
 * share it.
 */
#pragma once
// A headless game world loaded from the real resources, with scripted input: what the app runs,
// minus the window and the sound.
#include <string>

#include "android/AndroidSettings.h"
#include "app/Registration.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/java/HostMessageDelivery.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/PatternSettings.h"

namespace grel::test {

class GameWorld {
 public:
  explicit GameWorld(std::uint64_t seed = 1) {
    Log::SetEcho(false);
    // The root is set first because the layer names below are read from under it.
    ResourceText::SetRoot(GREL_RESOURCE_DIR);
    TemplateStore::Clear();
    LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
    RegisterAllTypes();
    PatternSettings::PatternSettingsLoad();
    AndroidSettings::AndroidSettingsLoad();
    HostMessages::Clear();
    GrelManager::instance.Reset();
    GrelObjectPool::instance.Reset();
    Random::Seed(seed);
    Screen::SetSize(1280, 720);
    Input::SetScreenSize(1280, 720);
    world.AddSystem(&hostMessages);
    world.AddSystem(&input);
    world.AddSystem(&ui);
    physics.Attach(world);
    world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
    world.SetBuildScenes(SceneFile::LoadBuildList());
  }
  ~GameWorld() { Log::SetEcho(true); }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60);
  }

  // Members are destroyed in reverse order, so the world goes first, while the systems and script
  // behind its pointers still exist.
  ScriptedInput script;
  HostMessageDelivery hostMessages;
  InputSystem input{&script};
  UiSystem ui;
  PhysicsSystem physics;
  World world;
};

}  // namespace grel::test
