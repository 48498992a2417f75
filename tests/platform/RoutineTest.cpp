/*
 * Drives coroutines and named delayed calls through a World whose clock the tests move by hand
 * with world.Frame(dt). Stepper's routines write to the shared Journal as they go, so comparing it
 * with a list of lines shows both how far a routine got and in what order. ScheduledTest builds on
 * the same fixture and counts calls through a Recorder's ticks. The final test takes both kinds of
 * work through scene loads.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/Recorder.h"

namespace grel {
namespace {
using test::Journal;
using Lines = std::vector<std::string>;

class Stepper : public Behaviour {
 public:
  RoutineHandle last;
  // The name is taken by value so that the coroutine holds its own string: the caller's temporary
  // is gone by the time a later frame resumes the loop. The end line comes one resumption after
  // the last number, so Count("c", 2) needs two frames after its start.
  Routine Count(std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
      Journal().push_back(name + std::to_string(i));
      co_await NextFrame();
    }
    Journal().push_back(name + ".end");
  }
  Routine Wait(float seconds) {
    Journal().push_back("wait.begin");
    co_await WaitSeconds(seconds);
    Journal().push_back("wait.end");
  }
  Routine Outer() {
    Journal().push_back("outer.begin");
    // Starting the inner routine runs it up to its first wait, so "inner0" is in the journal
    // before this routine suspends.
    RoutineHandle inner = StartRoutine(Count("inner", 2));
    co_await WaitFor(inner);
    Journal().push_back("outer.end");
  }
  Routine DeactivatesItself() {
    Journal().push_back("self.begin");
    GetSceneObject().SetActive(false);
    Journal().push_back("self.after");  // runs to the next suspension, then ends
    co_await NextFrame();
    Journal().push_back("self.never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // The journal is shared between tests and must be emptied here, while gtest builds a new
  // fixture, and so a new world, for each test.
  void SetUp() override {
    test::RegisterRecorder();
    Journal().clear();
    Log::SetEcho(false);
    go = world.CreateObject("Runner");
    s = go->AddComponent<Stepper>();
  }
  void TearDown() override { Log::SetEcho(true); }
  World world;
  // Both pointers are borrowed from objects the world made. A test that destroys the object must
  // not use them once the frame has ended.
  SceneObject* go = nullptr;
  Stepper* s = nullptr;
};

TEST_F(RoutineTest, TheFirstFrameRunsInsideTheStartingCall) {
  RoutineHandle h = s->StartRoutine(s->Count("c", 2));
  EXPECT_EQ(Journal(), (Lines{"c0"}));
  EXPECT_TRUE(world.IsRoutineRunning(h));
  world.Frame(0.01);
  EXPECT_EQ(Journal(), (Lines{"c0", "c1"}));
  world.Frame(0.01);
  EXPECT_EQ(Journal(), (Lines{"c0", "c1", "c.end"}));
  EXPECT_FALSE(world.IsRoutineRunning(h));
  EXPECT_EQ(s->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, WaitSecondsCountsScaledTime) {
  s->StartRoutine(s->Wait(0.5f));
  // A hundred frames of 0.1 s would be 10 s of unscaled time, far beyond the 0.5 s wait, so only
  // the zero scale can hold the routine back.
  world.SetTimeScale(0);
  for (int i = 0; i < 100; ++i) world.Frame(0.1);
  EXPECT_EQ(Journal(), (Lines{"wait.begin"})) << "a paused clock never ends the wait";
  world.SetTimeScale(1);
  // 29 frames of 1/60 s add up to about 0.483 s, just short of the wait.
  for (int i = 0; i < 29; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(Journal().back(), "wait.begin");
  world.Frame(1.0 / 60);  // the 30th frame reaches 0.5 s
  EXPECT_EQ(Journal().back(), "wait.end");
}

TEST_F(RoutineTest, ARoutineMayStartAndAwaitAnother) {
  s->StartRoutine(s->Outer());
  EXPECT_EQ(Journal(), (Lines{"outer.begin", "inner0"}));
  // The journal is compared after three frames, not after each one, so the test does not settle
  // whether "outer.end" comes in the same frame as "inner.end" or in the next.
  world.Frame(0.01);
  world.Frame(0.01);
  world.Frame(0.01);
  EXPECT_EQ(Journal(), (Lines{"outer.begin", "inner0", "inner1", "inner.end", "outer.end"}));
}

TEST_F(RoutineTest, RoutinesStopOnDeactivationAndDestructionButNotOnDisable) {
  s->StartRoutine(s->Count("c", 100));
  s->SetEnabled(false);
  world.Frame(0.01);
  EXPECT_EQ(Journal().back(), "c1") << "a disabled behaviour's routines go on";
  s->SetEnabled(true);

  SceneObject* parent = world.CreateObject("Parent");
  // Only the parent is switched off below, so the routine has to be stopped by the change in the
  // hierarchy and not by a call on its own object.
  go->GetTransform().SetParent(&parent->GetTransform());
  parent->SetActive(false);  // the runner goes inactive in hierarchy
  EXPECT_EQ(s->RunningRoutineCount(), 0);
  // Activating again does not revive a stopped routine: the journal still ends with "c1" after
  // another frame.
  parent->SetActive(true);
  world.Frame(0.01);
  EXPECT_EQ(Journal().back(), "c1");

  s->StartRoutine(s->Count("d", 100));
  // Destruction takes effect at the end of the frame. "d0" was written by the start, the next
  // frame still adds "d1", and then no routine is left.
  world.Destroy(go);
  world.Frame(0.01);
  EXPECT_EQ(Journal().back(), "d1") << "still runs in the frame it was destroyed";
  EXPECT_EQ(world.RoutineCount(), 0);
  world.Frame(0.01);
  EXPECT_EQ(Journal().back(), "d1");
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  s->StartRoutine(s->DeactivatesItself());
  EXPECT_EQ(Journal(), (Lines{"self.begin", "self.after"}));
  // The object is active again before the next frame, which shows that the routine's end does not
  // depend on the object still being inactive when that frame comes.
  go->SetActive(true);
  world.Frame(0.01);
  EXPECT_EQ(Journal(), (Lines{"self.begin", "self.after"}));
  EXPECT_EQ(world.RoutineCount(), 0);
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
  go->SetActive(false);
  Log::ClearCapture();
  // Count is called before StartRoutine can refuse, so the empty journal also shows that creating
  // a routine runs none of its body.
  EXPECT_FALSE(s->StartRoutine(s->Count("c", 1)));
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(Log::Contains("the object is inactive", LogLevel::Error));
}

class ScheduledTest : public RoutineTest {
 protected:
  void SetUp() override {
    RoutineTest::SetUp();
    r = world.CreateObject("R")->AddComponent<test::Recorder>();
    // Emptied a second time, so that nothing written while the recorder was being added counts in
    // a test.
    Journal().clear();
  }
  void Run(int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }
  test::Recorder* r = nullptr;
};

TEST_F(ScheduledTest, OnceRepeatingAndCancelled) {
  // Due at 0.25 s, between frames: two frames reach 0.2 s and the third, at 0.3 s, makes the call.
  r->ScheduleCall("Tick", 0.25f);
  Run(2);
  EXPECT_EQ(r->ticks, 0);
  Run(1);
  EXPECT_EQ(r->ticks, 1);
  Run(10);
  EXPECT_EQ(r->ticks, 1) << "a single call runs once";

  // The first number is the delay to the first call and the second the gap between calls, so they
  // fall 0.2, 0.5 and 0.8 s from here. The tick count carries on from 1.
  r->ScheduleRepeating("Tick", 0.2f, 0.3f);
  EXPECT_TRUE(r->IsScheduled("Tick"));
  Run(2);  // 0.2
  EXPECT_EQ(r->ticks, 2);
  Run(3);  // 0.5
  EXPECT_EQ(r->ticks, 3);
  Run(3);  // 0.8
  EXPECT_EQ(r->ticks, 4);
  r->CancelScheduled("Tick");
  EXPECT_FALSE(r->IsScheduled());
  Run(10);
  EXPECT_EQ(r->ticks, 4);
}

TEST_F(ScheduledTest, RepeatingCallsAreReArmedFromTheirDueTimeNotFromNow) {
  struct Case {
    float interval;
    int callsInASecond;
  };
  // At 0.1 s frames: 0.25 s falls between frames and must not drift to 0.3; 0.05 s is shorter
  // than a frame and runs twice in each, not once.
  const Case cases[] = {{0.25f, 4}, {0.05f, 20}};
  // Every 0.25 s the calls are due at 0.25, 0.5, 0.75 and 1.0 and are made in the frames at 0.3,
  // 0.5, 0.8 and 1.0, four in all. Counted from the frame that made the last call, they would come
  // at 0.3, 0.6 and 0.9, only three.
  for (const Case& c : cases) {
    SCOPED_TRACE("every " + std::to_string(c.interval) + " s");
    r->ticks = 0;
    r->ScheduleRepeating("Tick", c.interval, c.interval);
    Run(10);
    EXPECT_EQ(r->ticks, c.callsInASecond);
    r->CancelScheduled();
    Run(1);
  }
}

TEST_F(ScheduledTest, PausedAtTimeScaleZeroAndSurvivingDeactivation) {
  r->ScheduleRepeating("Tick", 0.1f, 0.1f);
  world.SetTimeScale(0);
  Run(50);
  EXPECT_EQ(r->ticks, 0);
  world.SetTimeScale(1);
  r->GetSceneObject().SetActive(false);
  Run(3);
  EXPECT_EQ(r->ticks, 3) << "scheduled calls go on while the object is inactive";
}

TEST_F(ScheduledTest, CallsDieWithTheirObjectAndUnknownNamesFailLoudly) {
  Log::ClearCapture();
  r->ScheduleCall("NoSuchMethod", 0.1f);
  EXPECT_TRUE(Log::Contains("Cannot schedule \"NoSuchMethod\"", LogLevel::Error));
  EXPECT_FALSE(r->IsScheduled());

  r->ScheduleRepeating("Tick", 0.1f, 0.1f);
  // The object lives until the end of the next frame, long enough for the call due at 0.1 s. The
  // ticks are counted in the journal because r may not be read once its object is gone.
  world.Destroy(&r->GetSceneObject());
  Run(5);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.tick"), 1) << "one call before its end of frame";
}

// Work of an object kept across scene loads: by default it goes on in the next scene; work that
// lasts only with its scene ends at the load, before the survivors hear of the new scene, and a
// load that fails ends nothing.
TEST_F(ScheduledTest, WorkThatLastsWithItsSceneEndsWhenAnotherSceneLoads) {
  world.SetBuildScenes({"First", "Second"});
  // Returning false makes the load fail, as "Broken" does. "InSecond" is a marker that shows the
  // second scene really was loaded.
  world.SetSceneSource([](World& w, const std::string& name) {
    if (name == "Second") w.CreateObject("InSecond");
    return name != "Broken";
  });
  struct Case {
    Lasts lasts;
    bool goesOn;
  };
  const Case cases[] = {{Lasts::WithObject, true}, {Lasts::WithScene, false}};
  // Both objects have to outlive the loads, since r and s are used again after them and in the
  // next case.
  world.KeepAcrossScenes(&r->GetSceneObject());
  world.KeepAcrossScenes(&s->GetSceneObject());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goesOn ? "with its object" : "with its scene");
    ASSERT_TRUE(world.LoadSceneNow("First"));
    r->ticks = 0;
    Journal().clear();
    r->ScheduleCall("Tick", 0.3f, c.lasts);
    r->ScheduleRepeating("Tick", 0.5f, 0.5f, c.lasts);
    RoutineHandle counting = s->StartRoutine(s->Count("c", 5), c.lasts);
    // One frame of 0.1 s leaves both calls, due at 0.3 and 0.5 s, still pending when the loads are
    // tried.
    Run(1);
    ASSERT_FALSE(world.LoadSceneNow("Broken"));
    EXPECT_TRUE(r->IsScheduled("Tick")) << "the scene stayed";
    EXPECT_TRUE(world.IsRoutineRunning(counting));

    // Unlike LoadSceneNow, this is followed by a frame before the new scene is looked for.
    world.LoadScene("Second");
    Run(1);
    ASSERT_NE(world.FindByName("InSecond"), nullptr);
    EXPECT_EQ(r->IsScheduled("Tick"), c.goesOn);
    EXPECT_EQ(world.IsRoutineRunning(counting), c.goesOn);
    Run(10);
    EXPECT_EQ(r->ticks > 0, c.goesOn);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "c.end"), c.goesOn ? 1 : 0);

    // Begun in the new scene, it lasts there.
    r->CancelScheduled();
    // The repeating call of the first case is still alive here, so it is cancelled and the count
    // reset before a new call is measured.
    r->ticks = 0;
    r->ScheduleCall("Tick", 0.1f, c.lasts);
    Run(2);
    EXPECT_EQ(r->ticks, 1);
  }
}

}  // namespace
}  // namespace grel
