/*
 * Steps the player's car, the computer car and the train through physics in a small world made by
 * RaceFixture and checks velocity, drag and race state after each stretch. Scripted input reaches
 * the car in frames, while driving and braking take effect in physics steps, so the tests advance
 * by whole steps except where they split one on purpose. The computer car is driven by what lies
 * in front of it, and the train by moving its transform. Loops over several cases empty the world
 * at the end of a round, so that the next one starts with fresh cars and a fresh manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/core/Random.h"
#include "traingame/RaceFixture.h"
#include "traingame/TrainControl.h"

namespace grel {
namespace {

using test::RaceFixture;

// The ways a player holds and lets go.
struct Holder {
  const char* name;
  // Both functions must name the same key or press number, or the hold would never end and would
  // run on into the next round.
  std::function<void(ScriptedInput&)> press, release;
};
const Holder kHolders[] = {
    {"Finger", [](ScriptedInput& s) { s.Press(600, 300, 3); }, [](ScriptedInput& s) { s.Release(3); }},
    {"MouseButton", [](ScriptedInput& s) { s.Press(600, 300, 0); }, [](ScriptedInput& s) { s.Release(0); }},
    {"SpaceBar", [](ScriptedInput& s) { s.KeyDown(Key::Space); }, [](ScriptedInput& s) { s.KeyUp(Key::Space); }},
    {"UpArrow", [](ScriptedInput& s) { s.KeyDown(Key::Up); }, [](ScriptedInput& s) { s.KeyUp(Key::Up); }},
};

using CarControlTest = RaceFixture;

TEST_F(CarControlTest, HoldingDrivesAtFullSpeedOnTheFirstStepOnceReadyAndLettingGoBrakes) {
  for (const Holder& holder : kHolders) {
    SCOPED_TRACE(holder.name);
    // The manager starts out not ready, so the hold begins before the race does.
    GameManager* manager = Manager(false);
    CarControl* car = PlayerCar();
    Body& body = BodyOf(car);
    Steps(1);
    holder.press(script);
    Steps(3);
    EXPECT_EQ(body.Velocity().z, 0) << "held before the start";
    // The player has not pressed again: a hold that began early must count as soon as the race is
    // ready.
    manager->Ready = true;
    Steps(1);
    EXPECT_FLOAT_EQ(body.Velocity().z, 30) << "no ramp";
    EXPECT_EQ(body.drag, 0);
    holder.release(script);
    Steps(1);
    EXPECT_EQ(body.drag, 5);
    Steps(10);
    const float rolling = body.Velocity().z;
    // Braking works through drag and not by setting the velocity to zero, so after these steps the
    // car is below half speed but still rolling.
    EXPECT_LT(rolling, 30 * 0.5f);
    EXPECT_GT(rolling, 0);
    holder.press(script);
    Steps(1);
    EXPECT_EQ(body.drag, 0) << "holding again lifts the brake";
    EXPECT_FLOAT_EQ(body.Velocity().z, 30) << "and is at full speed at once";
    holder.release(script);
    Steps(1);
    for (SceneObject* root : world.RootObjects()) world.Destroy(root);
    Steps(1);
  }
}

TEST_F(CarControlTest, LettingGoAndHoldingAgainBetweenTwoStepsStillBrakesInTheSecond) {
  for (const Holder& holder : kHolders) {
    SCOPED_TRACE(holder.name);
    Manager();
    CarControl* car = PlayerCar();
    Body& body = BodyOf(car);
    Steps(1);
    holder.press(script);
    Steps(2);
    ASSERT_EQ(body.drag, 0);
    // Two frames of half a step each: let go in the first, hold again in the second.
    holder.release(script);
    // Half a step of time is not enough for a physics step, so the release is seen by a frame but
    // not yet by the physics.
    world.Frame(World::kPhysicsStep / 2);
    script.Wait(0);
    holder.press(script);
    world.Frame(World::kPhysicsStep / 2);
    // The second half completes the step. By then the player holds again, so a car that looked
    // only at the present state would miss the release and drive on.
    EXPECT_EQ(body.drag, 5) << "the release since the last step counts";
    // The release counts for one step only, and the next is back at full speed with no drag.
    Steps(1);
    EXPECT_EQ(body.drag, 0);
    EXPECT_FLOAT_EQ(body.Velocity().z, 30);
    holder.release(script);
    Steps(1);
    for (SceneObject* root : world.RootObjects()) world.Destroy(root);
    Steps(1);
  }
}

TEST_F(CarControlTest, TheSpaceBarsOwnShortTapDoesNotBrakeWhileTheBarIsHeld) {
  Manager();
  CarControl* car = PlayerCar();
  Steps(1);
  // What the desktop input makes of a press of the space bar: the key, and a tap beside it.
  script.KeyDown(Key::Space).Press(640, 360, 1000).Wait().Release(1000);
  // The tap is let go while the bar is still down. Four steps run past that release, and none of
  // them may take it for the player letting go.
  for (int step = 0; step < 4; ++step) {
    Steps(1);
    EXPECT_EQ(BodyOf(car).drag, 0) << "step " << step;
    EXPECT_FLOAT_EQ(BodyOf(car).Velocity().z, 30) << "step " << step;
  }
  script.KeyUp(Key::Space);
  Steps(1);
  EXPECT_EQ(BodyOf(car).drag, 5);
}

TEST_F(CarControlTest, TheFinishLineIsTakenAwayTheRaceWonTheBlastShownAndTheCarDrivesNoMore) {
  GameManager* manager = Manager();
  CarControl* car = PlayerCar();
  SceneObject* blast = world.CreateObject("Blast");
  // It starts hidden, so finding it active later shows that the car switched it on.
  blast->SetActive(false);
  car->Blast = Ref<SceneObject>(blast);
  SceneObject* finish = Solid("Finish", {0, 0.75f, 6}, {15, 3, 0.4f}, "Finish");
  // The finish is destroyed during the test, and the Ref can still be asked whether it lives where
  // the plain pointer would dangle.
  Ref<SceneObject> finishRef(finish);
  script.KeyDown(Key::Space);
  // The steps are capped at 50, so a car that never gets there fails the test instead of hanging
  // it.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 50 && !car->HasCrossedFinish(); ++i) Steps(1);
    return car->HasCrossedFinish();
  }());
  Steps(1);
  EXPECT_FALSE(finishRef.Alive());
  EXPECT_TRUE(manager->GameEnd);
  EXPECT_TRUE(blast->ActiveFlag());
  Body& body = BodyOf(car);
  // The key is still down. With the velocity set to zero by hand, a car that went on driving would
  // be back at 30 after the next step.
  body.SetVelocity({0, 0, 0});
  Steps(5);
  EXPECT_EQ(body.Velocity().z, 0) << "held past the finish";
}

using AIcontrolTest = RaceFixture;

// The velocity a driving computer car reads after its step: its speed less one step of drag.
float Driving(float speed) { return speed / (1 + AIcontrol::kDrivingDrag * World::kPhysicsStep); }

TEST_F(AIcontrolTest, DrawsASpeedFrom20To26) {
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    Random::Seed(seed);
    AIcontrol* rival = Rival();
    // A frame of no length lets the car start and draw its speed without moving it.
    world.Frame(0);
    seen.insert(int(rival->speed));
    world.Destroy(&rival->GetSceneObject());
  }
  EXPECT_EQ(seen, (std::set<int>{20, 21, 22, 23, 24, 25, 26}));
}

TEST_F(AIcontrolTest, WaitsUntilTheRaceBegins) {
  GameManager* manager = Manager(false);
  AIcontrol* rival = Rival();
  // The car stands while the manager is not ready, and the first step after that already has it at
  // its drawn speed.
  Steps(5);
  EXPECT_EQ(BodyOf(rival).Velocity().z, 0);
  manager->Ready = true;
  Steps(1);
  EXPECT_FLOAT_EQ(BodyOf(rival).Velocity().z, Driving(rival->speed));
  EXPECT_FLOAT_EQ(BodyOf(rival).drag, AIcontrol::kDrivingDrag);
}

// What a computer car does for what its look-out ray meets, driving and standing.
struct LookCase {
  const char* name;
  const char* tag;
  float distance;  // ahead of the car's front, world units; 0 for nothing there
  bool stands;     // velocity zero with the braking drag
  bool keeps;      // velocity and drag left as they were
};
// The two middle train rows enclose the ray's length: a train 36 ahead is seen and one 45 ahead is
// not. Something seen that is not a train leaves the car's motion alone.
const LookCase kLooks[] = {
    {"NothingAhead", "", 0, false, false},
    {"TrainWithinTheRay", "Train", 30, true, false},
    {"TrainJustInsideTheRay", "Train", 36, true, false},
    {"TrainBeyondTheRay", "Train", 45, false, false},
    {"AnotherCarAhead", "AI", 20, false, true},
    {"TheFinishAhead", "Finish", 20, false, true},
};

TEST_F(AIcontrolTest, TheLookOutRayDecidesEachStep) {
  for (const LookCase& c : kLooks) {
    SCOPED_TRACE(c.name);
    Manager();
    AIcontrol* rival = Rival();
    Body& body = BodyOf(rival);
    world.Frame(0);
    // The car's front is 1.9 ahead of its origin and the box is 1 deep, so its centre goes half a
    // unit further: for a distance of 30 the centre is at 32.4 and the near face at 31.9.
    if (c.distance > 0) Solid("Ahead", {0, 1.5f, 1.9f + c.distance + 0.5f}, {3, 3, 1}, c.tag);
    // The car itself would set neither a velocity of 7 nor a drag of 9, so these values show
    // afterwards whether it touched its body.
    body.SetVelocity({0, 0, 7});
    body.drag = 9;
    Log::ClearCapture();
    Steps(1);
    if (c.stands) {
      EXPECT_EQ(body.Velocity().z, 0);
      EXPECT_FLOAT_EQ(body.drag, rival->BreakSpeed);
      EXPECT_TRUE(Log::Contains("Train Hit"));
    } else if (c.keeps) {
      EXPECT_FLOAT_EQ(body.drag, 9);
      // An untouched body still loses one step of its drag of 9.
      EXPECT_NEAR(body.Velocity().z, 7 / (1 + 9 * World::kPhysicsStep), 1e-3);
    } else {
      EXPECT_FLOAT_EQ(body.Velocity().z, Driving(rival->speed));
      EXPECT_FLOAT_EQ(body.drag, AIcontrol::kDrivingDrag);
    }
    for (SceneObject* root : world.RootObjects()) world.Destroy(root);
    Steps(1);
  }
}

TEST_F(AIcontrolTest, StandsForATrainAndGoesAgainAtItsOwnSpeedOnceItHasPassed) {
  Manager();
  AIcontrol* rival = Rival();
  SceneObject* train = Solid("Train", {0, 1.5f, 25}, {6, 3, 2.8f}, "Train");
  AddBody(train, true);
  Steps(1);
  EXPECT_EQ(BodyOf(rival).Velocity().z, 0);
  // The train's box is 6 wide, so at x = 40 it is far outside the lane the ray looks along.
  train->GetTransform().SetPosition({40, 1.5f, 25});  // gone past the lane
  Steps(1);
  EXPECT_FLOAT_EQ(BodyOf(rival).Velocity().z, Driving(rival->speed));
}

TEST_F(AIcontrolTest, LogsEachTrainSightingOnceHoweverLongItStands) {
  Manager();
  AIcontrol* rival = Rival();
  SceneObject* train = Solid("Train", {0, 1.5f, 25}, {6, 3, 2.8f}, "Train");
  AddBody(train, true);
  auto sightings = [] {
    int n = 0;
    for (const LogEntry& e : Log::Captured()) n += e.text == "Train Hit";
    return n;
  };
  Log::ClearCapture();
  Steps(10);
  EXPECT_EQ(sightings(), 1) << "ten steps of standing for one train";
  train->GetTransform().SetPosition({40, 1.5f, 25});
  // With the way clear the car drives again and logs nothing. This gap is what makes the next
  // train a new sighting.
  Steps(3);
  EXPECT_EQ(sightings(), 1);
  EXPECT_GT(BodyOf(rival).Velocity().z, 0);
  // The car has moved on by now, so the train is placed relative to it to be within the ray again.
  train->GetTransform().SetPosition({0, 1.5f, rival->GetTransform().Position().z + 20});  // the next one
  Steps(10);
  EXPECT_EQ(sightings(), 2);
}

TEST_F(AIcontrolTest, AtTheFinishItStopsTakesFirstPlaceAwayAndDrivesNoMore) {
  GameManager* manager = Manager();
  AIcontrol* rival = Rival();
  // Beyond its ray at first, so it sets off; then it drives on to the line it sees.
  Solid("Finish", {0, 0.75f, 50}, {15, 3, 0.4f}, "Finish");
  // At 50 the line is out of the ray's reach, and that matters: a finish in the ray leaves the
  // velocity as it is, so a car starting from rest in front of it would never set off.
  for (int i = 0; i < 200 && rival->IsEnabled(); ++i) Steps(1);
  EXPECT_FALSE(rival->IsEnabled());
  EXPECT_FALSE(manager->first);
  EXPECT_EQ(BodyOf(rival).Velocity().z, 0);
}

class TrainControlTest : public RaceFixture {
 protected:
  // A train that drives across the road at z = 0, from x = -6 to past the middle, in six steps.
  void TrainCrosses() {
    SceneObject* train = Solid("Train", {-6, 0.75f, 0}, {6, 3, 2.8f}, "Train");
    AddBody(train, true);
    train->AddComponent<TrainControl>();
    // One step at the starting place comes first, so that the train is already running when it
    // begins to move.
    Steps(1);
    for (int i = 1; i <= 6; ++i) {
      // Moves of 0.6 take the centre from -6 to -2.4. The box reaches 3 to each side, so its
      // leading edge goes from x = -3 to 0.6, just over the middle of the road, where it meets a
      // car standing there.
      train->GetTransform().SetPosition({-6 + 0.6f * float(i), 0.75f, 0});
      Steps(1);
    }
  }
};

TEST_F(TrainControlTest, TouchingThePlayersCarLosesTheRace) {
  Manager();
  PlayerCar();  // the car the train must meet
  TrainCrosses();
  // The whole string is compared, so a second load caused by the contact lasting several steps
  // would fail here.
  EXPECT_EQ(loaded, "GameOver;");
  EXPECT_EQ(RaceReport::Last(), RaceLoss::HitByTrain);
}

TEST_F(TrainControlTest, TouchingAComputerCarStopsItsDrivingButNotItsBody) {
  Manager();
  AIcontrol* rival = Rival({0, 0.75f, 0});
  TrainCrosses();
  EXPECT_FALSE(rival->IsEnabled());
  // The car's own driving runs along z, so a velocity along x can only come from the train's push.
  EXPECT_GT(BodyOf(rival).Velocity().x, 1) << "pushed aside";
  // No scene is loaded: a computer car being hit does not end the player's race.
  EXPECT_TRUE(loaded.empty());
}

}  // namespace
}  // namespace grel
