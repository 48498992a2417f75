#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/SandboxGame.h"
#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

// The sandbox from its files, played with scripted swipes: a pot, then a coin.
TEST(SandboxSceneTest, SwipesSmashAPotAndPickACoinAndTheGoldCounts) {
  Log::SetEcho(false);
  ResourceText::SetRoot(GREL_RESOURCE_DIR);
  TemplateStore::Clear();
  LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
  RegisterAllTypes();
  PatternSettings::PatternSettingsLoad();
  GrelManager::instance.Reset();
  Screen::SetSize(1280, 720);
  Input::SetScreenSize(1280, 720);

  ScriptedInput script;
  InputSystem input(&script);
  UiSystem ui;
  PhysicsSystem physics;
  World world;
  world.AddSystem(&input);
  world.AddSystem(&ui);
  physics.Attach(world);
  world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
  ASSERT_TRUE(world.LoadSceneNow("Sandbox"));
  world.Frame(1.0 / 60);

  auto* player = world.FindObjectOfType<GrelPlayerController>();
  ASSERT_NE(player, nullptr);
  auto* gold = world.FindByName("Gold")->GetComponent<UiText>();
  EXPECT_EQ(gold->text, "Gold 0");
  // Right, right, down, then right into the pot (smashed), onto its cell, on to the coin.
  const char* moves = "RRDRRRRR";
  for (const char* m = moves; *m; ++m) {
    if (*m == 'R') script.Swipe({560, 360}, {720, 360}, 2);
    else script.Swipe({640, 440}, {640, 280}, 2);
    script.Wait(25);
  }
  for (int i = 0; i < 260; ++i) world.Frame(1.0 / 60);
  EXPECT_TRUE(Log::Contains("Pot smashed"));
  EXPECT_TRUE(Log::Contains("Coin picked up"));
  EXPECT_EQ(gold->text, "Gold 30");
  ASSERT_TRUE(player->StandCell());
  EXPECT_TRUE(player->idle);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace grel
