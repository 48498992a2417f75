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
constexpr int kReactionFrames = 15;

struct RaceResult {
  bool won = false;
  bool lost = false;
  float seconds = 0;         // from the start signal to the end
  float rivalGap = 0;        // how far the nearest rival still had to go, world units
  bool hitByTrain = false;
  int knockedOut = 0;
};

RaceResult RaceCarefully(int level, std::uint64_t seed) {
  test::RaceWorld race(seed);
  race.SetStoredLevel(level);
  EXPECT_TRUE(race.world.LoadSceneNow("Game"));
  race.RunUntil([&] { return race.Manager() && race.Manager()->Ready; }, 200);
  test::CarefulDriver driver;
  driver.margin = 0.5f;
  driver.reaction = 3.0f;
  RaceResult result;
  const double started = race.world.Now();
  float finishZ = 0;
  if (SceneObject* finish = race.world.FindWithTag("Finish")) finishZ = finish->GetTransform().Position().z;
  int waited = 0;
  for (int frame = 0; frame < 60 * 90; ++frame) {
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
      for (AIcontrol* rival : race.world.FindComponents<AIcontrol>(true)) {
        nearest = std::min(nearest, finishZ - rival->GetTransform().Position().z);
        result.knockedOut += !rival->IsEnabled();
      }
      result.rivalGap = nearest;
      break;
    }
    auto* body = car->GetComponent<Body>();
    // A person goes again a moment after seeing the way clear.
    const bool wants = driver.WantsToHold(race.PlayerZ(), car->speed, car->BreakSpeed,
                                          race.world.FindComponents<TrainMover>());
    waited = wants ? waited + 1 : 0;
    race.Hold(wants && (race.Holding() || waited > kReactionFrames || frame == 0));
    (void)body;
    race.Run(1);
  }
  result.seconds = float(race.world.Now() - started);
  return result;
}

class LevelLayoutsTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelLayoutsTest, ACarefulDriverWinsIt) {
  const int level = GetParam();
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RaceResult r = RaceCarefully(level, seed);
    std::printf("level %d seed %d: %s in %.1f s, nearest rival %.0f behind, %d out\n", level, int(seed),
                r.won ? "won" : (r.hitByTrain ? "hit" : r.lost ? "lost" : "unfinished"), r.seconds, r.rivalGap, r.knockedOut);
    EXPECT_TRUE(r.won);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelLayoutsTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace grel
