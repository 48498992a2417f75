// The soak driver: a run repeats from its seed, stops at the first error-level line with what
// it takes to run that segment again, counts the ad timer's lines instead, and its player finds
// its way through the menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "modes/Game2.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "soak/SoakDriver.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

SoakOptions Short(std::vector<std::string> scenes, long long frames, std::uint64_t seed = 1) {
  SoakOptions o;
  o.seed = seed;
  o.scenes = std::move(scenes);
  o.frames = frames;
  o.segmentSeconds = 5;  // 300 frames
  return o;
}

TEST(SoakDriverTest, AnErrorLineStopsTheRunWithTheSeedSceneAndFrameOfItsSegment) {
  struct Case {
    const char* line;
    bool stops;
  };
  const Case cases[] = {
      {"Something went wrong", true},
      {"………………………横幅广告自动刷新……………………………0", false},  // the ad timer's, by design
      {"………………………全屏视频广告调用……………………………0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SoakDriver driver(Short({"Home", "Menu"}, 900, 10));
    int segment = 0;
    driver.afterFrame = [&](World&, long long frame) {
      if (frame == 1) ++segment;
      if (segment == 2 && frame == 50) Log::Error(c.line);
    };
    const SoakResult r = driver.Run();
    EXPECT_EQ(r.failed, c.stops);
    if (c.stops) {
      EXPECT_EQ(r.error, c.line);
      EXPECT_EQ(r.seed, 11u) << "the second segment's seed";
      EXPECT_EQ(r.scene, "Menu");
      EXPECT_EQ(r.frame, 50);
      EXPECT_EQ(r.frames, 350);
    } else {
      EXPECT_EQ(r.expectedErrors, 1);
      EXPECT_EQ(r.frames, 900);
      EXPECT_EQ(r.segments, 3);
    }
  }
}

// What a run did, frame by frame: the scene and the objects in it.
std::vector<std::string> Trace(std::uint64_t seed) {
  SoakDriver driver(Short({"Home"}, 600, seed));
  std::vector<std::string> trace;
  driver.afterFrame = [&](World& world, long long) {
    trace.push_back(world.ActiveSceneName() + " " + std::to_string(world.AllObjects().size()));
  };
  const SoakResult r = driver.Run();
  EXPECT_FALSE(r.failed) << r.error;
  return trace;
}

TEST(SoakDriverTest, ASeedPlaysTheSameRunEveryTime) {
  const std::vector<std::string> first = Trace(5);
  ASSERT_EQ(first.size(), 600u);
  EXPECT_EQ(Trace(5), first);
  EXPECT_NE(Trace(6), first) << "another seed, another run";
}

// From the home screen, the game's own buttons lead on to the games.
TEST(SoakDriverTest, ThePlayerUsesTheButtonsOnScreenAndLeavesTheHomeScreenByThem) {
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SoakOptions o = Short({"Home"}, 3600, seed);
    o.segmentSeconds = 60;
    const SoakResult r = SoakDriver(o).Run();
    EXPECT_FALSE(r.failed) << r.error << " at frame " << r.frame << " in " << r.sceneAtFault;
    EXPECT_GT(r.buttonTaps, 10);
    EXPECT_GE(r.scenesSeen.size(), 2u);
  }
}

// Walked hop by hop in the level mode, the character gets well on towards the goal, alive: past
// the fire on its way on the first board of seed 1.
TEST(SoakDriverTest, TheWalkTowardsTheGoalTakesTheCharacterOnOverSafeGround) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow(Game2::kSceneName));
  shell.game.Run(2);
  ASSERT_TRUE(Game2::instance);
  Game2::instance->StartGame();
  shell.game.Run(70);
  SceneObject* character = world.FindWithTag("Player");
  SceneObject* goal = world.FindWithTag("Goal");
  ASSERT_TRUE(character && goal);
  auto along = [&] { return std::abs(goal->GetTransform().Position().z - character->GetTransform().Position().z); };
  const float before = along();
  SoakPlayer player(1);
  for (int hop = 0; hop < 10; ++hop) {
    ASSERT_TRUE(player.HopTowardsTheGoal(world, shell.game.script, Vec2(1280, 720)));
    shell.game.Run(25);
    ASSERT_EQ(world.FindWithTag("Player"), character) << "alive after hop " << hop;
  }
  EXPECT_LE(along(), before - 6 * 2.0f) << "at least six of ten hops towards the goal";
}

// Pointed at a folder that holds a player's saved progress, the soak plays from fresh saves of
// its own and leaves the player's as they were.
TEST(SoakDriverTest, AGivenDataFolderKeepsThePlayersSavedProgress) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "grel-soak-test-data";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string saved = "Highscore 12\n";
  std::ofstream(dir / "store.txt") << saved;
  SoakOptions o = Short({"Game3"}, 600);
  o.dataDir = dir.string();
  const SoakResult r = SoakDriver(o).Run();
  EXPECT_FALSE(r.failed) << r.error;
  std::stringstream after;
  after << std::ifstream(dir / "store.txt").rdbuf();
  EXPECT_EQ(after.str(), saved);
  std::filesystem::remove_all(dir);
}

TEST(SoakDriverTest, TheCommandLineIsReadStrictly) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  const Case cases[] = {
      {{"--seed", "7", "--seconds", "90", "--scenes", "Game1,Game2", "--segment", "30"}, true},
      {{"--frames", "100", "--screen", "2400x1080", "--frame-time", "0.02"}, true},
      {{"--help"}, true},
      {{}, false},  // no limit: it would never end
      {{"--seconds", "0"}, false},
      {{"--seconds", "nan"}, false},
      {{"--frames", "-5"}, false},
      {{"--frames", "10x"}, false},
      {{"--seed", "-1", "--frames", "1"}, false},
      {{"--seed"}, false},
      {{"--scenes", ",", "--frames", "1"}, false},
      {{"--screen", "100", "--frames", "1"}, false},
      {{"--screen", "0x100", "--frames", "1"}, false},
      {{"--bogus", "--frames", "1"}, false},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    SoakOptions o;
    std::string error;
    EXPECT_EQ(SoakOptions::Parse(c.args, o, error), c.ok) << error;
    EXPECT_EQ(error.empty(), c.ok);
  }
  SoakOptions o;
  std::string error;
  ASSERT_TRUE(SoakOptions::Parse(cases[0].args, o, error));
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.scenes, (std::vector<std::string>{"Game1", "Game2"}));
  EXPECT_DOUBLE_EQ(o.seconds, 90);
  EXPECT_DOUBLE_EQ(o.segmentSeconds, 30);
  ASSERT_TRUE(SoakOptions::Parse(cases[1].args, o, error));
  EXPECT_EQ(o.screenWidth, 2400);
  EXPECT_EQ(o.screenHeight, 1080);
  EXPECT_DOUBLE_EQ(o.frameSeconds, 0.02);
}

}  // namespace
}  // namespace grel
