/*
 * Plays the Sandbox scene headless, feeding scripted taps and swipes to a GameWorld and stepping
 * it by whole frames. Results are read from component fields, from UI text and from the captured
 * log, so a test has to load the scene and run a frame before it looks objects up. The last test
 * runs the same script twice and compares a hash of the two final states.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/SandboxArena.h"
#include "app/SandboxGame.h"
#include "platform/ui/UiText.h"
#include "support/GameWorld.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelPlayerController.h"

namespace grel {
namespace {

// Two taps along the board, a swipe down, then taps into the pot (smashed), onto its cell and
// on to the coin.
void PlayTheOpening(ScriptedInput& script) {
  // The eight moves wait 25 after each one, 200 in all, so the 260 frames run by the first test
  // leave room for the last step to finish and the player to come to rest.
  for (const char* m = "TTDTTTTT"; *m; ++m) {
    if (*m == 'T') script.Tap(640, 360);
    else script.Swipe({640, 440}, {640, 280}, 2);
    script.Wait(25);
  }
}

TEST(SandboxSceneTest, TapsAndASwipeSmashAPotAndPickACoinAndTheGoldCounts) {
  test::GameWorld game;
  ASSERT_TRUE(game.world.LoadSceneNow("Sandbox"));
  game.Run(1);
  auto* player = game.world.FindComponent<GrelPlayerController>();
  ASSERT_NE(player, nullptr);
  SceneObject* goldObject = game.world.FindByName("Gold");
  ASSERT_NE(goldObject, nullptr);
  auto* gold = goldObject->GetComponent<UiText>();
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->text, "Gold 0");
  PlayTheOpening(game.script);
  game.Run(260);
  EXPECT_TRUE(Log::Contains("Pot smashed"));
  EXPECT_TRUE(Log::Contains("Coin picked up"));
  EXPECT_EQ(gold->text, "Gold 30");
  ASSERT_TRUE(player->StandCell());
  EXPECT_TRUE(player->idle);
}

TEST(SandboxSceneTest, TheArenaSleepsUntilThePlayerStepsInThenItsEnemiesHuntItDown) {
  test::GameWorld game(9);
  // The checks below search the captured log, and an old "Player Dead" line would end the wait
  // loop at once.
  Log::ClearCapture();
  ASSERT_TRUE(game.world.LoadSceneNow("Sandbox"));
  game.Run(1);
  auto enemies = game.world.FindComponents<GrelAIController>();
  ASSERT_EQ(enemies.size(), 4u) << "one of each kind";
  std::vector<Vec3> start;
  for (auto* e : enemies) start.push_back(e->GetTransform().Position());
  auto* arena = game.world.FindByName("Arena")->GetComponent<SandboxArena>();
  game.Run(180);
  EXPECT_FALSE(arena->IsAwake());
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    EXPECT_FALSE(enemies[i]->activate);
    EXPECT_EQ(enemies[i]->GetTransform().Position(), start[i]) << "asleep, it stays put";
  }

  game.script.Swipe({640, 360}, {784, 360}, 2);  // right, into the arena
  game.Run(30);
  ASSERT_TRUE(arena->IsAwake());
  for (auto* e : enemies) EXPECT_TRUE(e->activate);
  auto* sandbox = game.world.FindComponent<SandboxGame>();
  ASSERT_TRUE(sandbox && sandbox->messageText);
  EXPECT_EQ(sandbox->messageText->text, arena->wakeMessage) << "it says how they hurt";

  // Standing still at the way in, the player is caught and worn down to nothing.
  int frames = 0;
  // The limit is 3600 frames, one minute at 60 frames a second, so a player that survives fails
  // the test instead of hanging it.
  while (!Log::Contains("Player Dead") && frames < 60 * 60) {
    game.Run(1);
    ++frames;
  }
  EXPECT_TRUE(Log::Contains("Player loses a life and now has 2 lives"));
  EXPECT_TRUE(Log::Contains("Player loses a life and now has 1 lives"));
  EXPECT_TRUE(Log::Contains("Player Dead")) << "still alive after a minute";
}

// Where everything is, as one number.
std::size_t StateHash(const World& world) {
  // The result depends on the order of the objects as well as on their names, active flags and
  // coordinates. Floats are hashed without rounding, so even a tiny drift in one position is meant
  // to show.
  std::size_t h = 0;
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  for (SceneObject* go : world.AllObjects()) {
    mix(std::hash<std::string>()(go->Name()));
    mix(go->ActiveInTree());
    Vec3 p = go->GetTransform().Position();
    for (int i = 0; i < 3; ++i) mix(std::hash<float>()(p[i]));
  }
  return h;
}

TEST(SandboxSceneTest, TheSameSeedAndInputPlayOutTheSameWay) {
  std::size_t hashes[2];
  for (std::size_t& hash : hashes) {
    test::GameWorld game(42);
    ASSERT_TRUE(game.world.LoadSceneNow("Sandbox"));
    PlayTheOpening(game.script);
    game.Run(400);
    hash = StateHash(game.world);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace grel
