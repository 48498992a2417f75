#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/data/TemplateStore.h"
#include "platform/render/MeshDrawer.h"
#include "support/GameWorld.h"
#include "traingame/CrossingGate.h"
#include "traingame/GateArm.h"
#include "traingame/TrainMover.h"

namespace grel {
namespace {

class TrainsTest : public ::testing::Test {
 protected:
  // A crossing piece from the game's own templates, with its train's timetable set.
  SceneObject* Crossing(float speed, int carriages, float every, float arrive, bool fromLeft) {
    // No frame runs between the copy and the assignments below, so the train starts with this
    // timetable and not the template's.
    SceneObject* crossing = game.world.Copy(*TemplateStore::Load("Templates/Race/Tracks/Crossing"));
    train = crossing->FindInChildren<TrainMover>(true);
    train->speed = speed;
    train->carriages = carriages;
    train->every = every;
    train->arrive = arrive;
    train->fromLeft = fromLeft;
    return crossing;
  }
  // Seconds become whole frames at 60 a second, so 1.5 s is 90 frames.
  void RunSeconds(float seconds) { game.Run(int(std::lround(seconds * 60))); }
  float TrainX() const { return train->GetTransform().Position().x; }

  test::GameWorld game;
  TrainMover* train = nullptr;
};

TEST_F(TrainsTest, ATrainKeepsItsTimetableAndWaitsOutOfSightBetweenRuns) {
  struct Case {
    const char* name;
    bool fromLeft;
    float sign;  // of the heading along x
  } const cases[] = {{"FromTheLeft", true, 1}, {"FromTheRight", false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* crossing = Crossing(20, 4, 12, 3, c.fromLeft);
    game.Run(1);
    const double start = game.world.Now();
    // Runs on to a time since the start, so calls must be made in rising order. The small margin
    // keeps rounding in the summed frame times from costing an extra frame.
    auto at = [&](double t) {
      while (game.world.Now() - start < t - 1e-6) game.Run(1);
      return TrainX();
    };
    EXPECT_NEAR(at(2.0), -c.sign * 20, 1.0) << "20 units short of the road a second before";
    EXPECT_NEAR(at(3.0), 0, 1.0) << "the front on the road's centre line at `arrive`";
    EXPECT_NEAR(at(4.0), c.sign * 20, 1.0);
    // Nine seconds is midway between the arrivals at 3 and at 3 + 12 = 15, when the train must be
    // beyond its clearance on either side.
    const float away = at(9.0);
    EXPECT_GT(std::abs(away), train->clearance) << "between runs, out of sight";
    EXPECT_NEAR(at(15.0), 0, 1.0) << "back `every` seconds later";
    game.world.Destroy(crossing);
    game.Run(1);
  }
}

// Before its first arrival a train is already on its timetable: where it is at t is where it is
// a whole interval later, for every t before `arrive` (also when `arrive` is several intervals
// away, or before the start), and it comes up to the road at its speed.
TEST_F(TrainsTest, BeforeItsFirstArrivalATrainIsWhereItsTimetablePutsIt) {
  struct Case {
    float speed, every, arrive;
  } const cases[] = {{20, 12, 3}, {16, 11, 3.5f}, {14, 10, 0.25f}, {20, 12, 30}, {25, 9, 40.5f}, {18, 12, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + ", every " + std::to_string(c.every) + ", arrive " +
                 std::to_string(c.arrive));
    SceneObject* crossing = Crossing(c.speed, 4, c.every, c.arrive, true);
    game.Run(1);
    // The timetable itself, finely sampled over the time before the first arrival.
    double firstOff = NAN;  // the first time that disagrees, if any
    for (double t = std::min(0.0, double(c.arrive)) - 2 * c.every; t < c.arrive && std::isnan(firstOff); t += 0.05)
      if (std::abs(train->FrontAt(t) - train->FrontAt(t + c.every)) > 1e-3) firstOff = t;
    EXPECT_TRUE(std::isnan(firstOff)) << "at " << firstOff << " s: " << train->FrontAt(firstOff) << " and then "
                                      << train->FrontAt(firstOff + c.every);
    EXPECT_NEAR(train->FrontAt(c.arrive - 1.0), -c.speed, 1e-3) << "a second short of the road";
    EXPECT_NEAR(train->FrontAt(c.arrive), 0, 1e-3);

    // And the train on the track, a whole interval apart (the physics steps fall alike).
    const double start = game.world.Now() - 1.0 / 60;
    std::vector<double> early;
    for (double t = 0.5; t < c.arrive; t += 1.5) early.push_back(t);
    std::vector<double> times = early;
    for (double t : early) times.push_back(t + c.every);
    std::sort(times.begin(), times.end());
    std::map<double, float> x;
    for (double t : times) {
      while (game.world.Now() - start < t - 1e-6) game.Run(1);
      x[t] = TrainX();
    }
    for (double t : early) EXPECT_NEAR(x[t + c.every], x[t], 1e-2) << "at " << t << " s";
    game.world.Destroy(crossing);
    game.Run(1);
  }
}

TEST_F(TrainsTest, OnlyTheCarriagesAskedForRun) {
  Crossing(20, 3, 12, 3, true);
  game.Run(1);
  const Transform& t = train->GetTransform();
  // All eight carriages exist as children whatever the timetable says. Those past the count are
  // switched off, and the length counts only the running ones.
  ASSERT_EQ(t.ChildCount(), 8);
  for (int i = 0; i < t.ChildCount(); ++i) EXPECT_EQ(t.GetChild(i)->GetSceneObject().ActiveFlag(), i < 3) << i;
  EXPECT_FLOAT_EQ(train->Length(), 3 * train->carriageLength);
}

TEST_F(TrainsTest, TheBarriersComeDownAndTheLampsBlinkWhileATrainIsDue) {
  SceneObject* crossing = Crossing(20, 4, 20, 5, true);
  auto* gate = crossing->FindInChildren<CrossingGate>(true);
  ASSERT_NE(gate, nullptr);
  auto arms = crossing->FindAllInChildren<GateArm>(true);
  ASSERT_EQ(arms.size(), 2u);
  auto lamps = crossing->FindAllInChildren<MeshDrawer>(true);
  // Gives the indices of the drawers now showing the lit material, not just how many, so that two
  // beats can be told apart. Drawers without a material are skipped.
  auto litSet = [&] {
    std::vector<int> on;
    for (std::size_t i = 0; i < lamps.size(); ++i)
      if (lamps[i]->material && lamps[i]->material == gate->lampOn) on.push_back(int(i));
    return on;
  };
  auto lit = [&] { return int(litSet().size()); };
  game.Run(1);
  // The front is due at 5 s. No warning at 3.5 s away and a warning at 2 s away place the gate's
  // lead time between the two.
  RunSeconds(1.5f);  // the train is 3.5 s away
  EXPECT_FALSE(gate->Warning());
  EXPECT_EQ(lit(), 0);
  EXPECT_EQ(arms[0]->Down(), 0);
  RunSeconds(1.5f);  // 2 s away
  EXPECT_TRUE(gate->Warning());
  EXPECT_EQ(lit(), 2) << "one lamp of each signal";
  // The arms must be fully down, at 1, with a second still to go before the train.
  RunSeconds(1.0f);
  EXPECT_EQ(arms[0]->Down(), 1);
  EXPECT_EQ(arms[1]->Down(), 1);
  const std::vector<int> beat = litSet();
  // After one blink interval the count is still two, but the indices must differ.
  RunSeconds(gate->blinkSeconds);
  EXPECT_EQ(lit(), 2);
  EXPECT_NE(litSet(), beat) << "the other lamps in the other beat";
  // At least 8 s have now passed, so the front is 60 units or more beyond the road at speed 20.
  // The arms get one more second to rise.
  RunSeconds(4.0f);  // the tail is well past the road
  EXPECT_FALSE(gate->Warning());
  RunSeconds(1.0f);
  EXPECT_EQ(arms[0]->Down(), 0);
  EXPECT_EQ(lit(), 0);
}

}  // namespace
}  // namespace grel
