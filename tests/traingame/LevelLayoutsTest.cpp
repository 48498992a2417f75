/*
 * Plays the race levels from start to finish with a simulated player, to show that they can be won
 * but not by holding on blindly. Race() loads the scene for a level and a seed, then decides in
 * each frame whether to hold, until the scene changes, the player finishes or time runs out. The
 * tests compare its results over several seeds and between the first and last level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/Body.h"
#include "support/GameWorld.h"
#include "traingame/CarefulDriver.h"
#include "traingame/RaceWorld.h"
#include "traingame/TrainMover.h"

namespace grel {
namespace {

constexpr int kLevels = 12;
// About a quarter of a second at 60 frames a second.
constexpr int kReactionFrames = 15;

struct RaceResult {
  bool won = false;
  bool lost = false;
  float seconds = 0;         // from the start signal to the end
  float rivalGap = 0;        // how far the nearest rival still had to go, world units
  bool hitByTrain = false;
};

// Races the level once; `careful` looks out for trains, otherwise the car is held all the way.
RaceResult Race(int level, std::uint64_t seed, bool careful) {
  test::RaceWorld race(seed);
  race.SetStoredLevel(level);
  EXPECT_TRUE(race.world.LoadSceneNow("Game"));
  race.RunUntil([&] { return race.Manager() && race.Manager()->Ready; }, 200);
  test::CarefulDriver driver;
  // Both are wider than the driver's defaults. At speed 30 and drag 5 it would brake over 6 units,
  // so it holds only while the next danger is more than 6 + 3 + 1.2 = 10.2 units away.
  driver.margin = 0.5f;
  driver.reaction = 3.0f;
  RaceResult result;
  const double started = race.world.Now();
  float finishZ = 0;
  if (SceneObject* finish = race.world.FindWithTag("Finish")) finishZ = finish->GetTransform().Position().z;
  int waited = 0;
  // At most 90 s of racing at 60 frames a second; a run that gets this far is neither won nor
  // lost, which the test reports as not finished.
  for (int frame = 0; frame < 60 * 90; ++frame) {
    // Has to come before the player's car is used, since a lost race has already left the scene
    // that holds it.
    if (race.Scene() != "Game") {
      result.lost = true;
      result.hitByTrain = RaceReport::Last() == RaceLoss::HitByTrain;
      break;
    }
    CarControl* car = race.Player();
    if (car->HasCrossedFinish()) {
      result.won = race.Manager()->first;
      result.lost = !result.won;
      float nearest = 1e9f;
      for (AIcontrol* rival : race.world.FindComponents<AIcontrol>(true))
        nearest = std::min(nearest, finishZ - rival->GetTransform().Position().z);
      result.rivalGap = nearest;
      break;
    }
    // A person goes again a moment after seeing the way clear.
    const bool wants = !careful || driver.WantsToHold(race.PlayerZ(), car->speed, car->BreakSpeed,
                                                      race.world.FindComponents<TrainMover>());
    waited = wants ? waited + 1 : 0;
    // Letting go takes effect at once, but holding again needs 16 clear frames in a row. The first
    // frame is exempt, so the car starts without delay.
    race.Hold(wants && (race.Holding() || waited > kReactionFrames || frame == 0));
    race.Run(1);
  }
  result.seconds = float(race.world.Now() - started);
  return result;
}

class LevelLayoutsTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelLayoutsTest, ACarefulDriverWinsItAndOneWhoNeverLetsGoIsHitByATrain) {
  const int level = GetParam();
  const RaceResult reckless = Race(level, 1, false);
  EXPECT_TRUE(reckless.hitByTrain) << "every level makes the player brake";
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RaceResult r = Race(level, seed, true);
    EXPECT_TRUE(r.won) << (r.hitByTrain ? "hit by a train" : r.lost ? "a rival was first" : "not finished") << " after "
                       << r.seconds << " s";
  }
}

TEST(LevelDifficultyTest, TheLastLevelsLeaveTheCarefulDriverLessRoomThanTheFirst) {
  auto room = [](int level) {
    float sum = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      const RaceResult r = Race(level, seed, true);
      // A race that is not won counts as no room: gaps of 30 and 24 and one loss average 18.
      sum += r.won ? r.rivalGap : 0;
    }
    return sum / 3;
  };
  const float first = room(1), last = room(kLevels);
  EXPECT_GT(last, 0);
  EXPECT_LT(last, first / 2) << "room at the finish: level 1 " << first << ", level " << kLevels << " " << last;
}

// Range leaves out its end, so the + 1 is needed to include level 12.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelLayoutsTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace grel
