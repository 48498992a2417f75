/*
 * Runs tweens in a real World, frame by frame, and compares the values they write with worked-out
 * ones. A call such as Tween::MoveLocalX registers the motion and returns a handle for delay,
 * easing and completion; each World::Frame then lets the TweenRunner advance it and write to the
 * object. The tests cover when a tween starts, how it lands, and what ends it early: cancelling,
 * the loss of its target or a scene load. Log echo and reduced motion are process-wide settings,
 * so they are put back after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Motion.h"
#include "platform/core/World.h"
#include "platform/tween/Easing.h"
#include "platform/tween/IAlphaTarget.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/UiRect.h"

namespace grel {
namespace {

constexpr double kDt = 0.25;  // exact in binary, so linear tweens land on known values

// The least that an alpha tween can work on: a component that is also an IAlphaTarget. `alpha` is
// public so that tests can set and read it directly.
class Fade : public Behaviour, public IAlphaTarget {
 public:
  float alpha = 1;
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    box = world.CreateObject("Box");
  }
  void TearDown() override { Log::SetEcho(true); }

  float X() const { return box->GetTransform().LocalPosition().x; }
  // Also sets y and z to zero, so tests that need the other axes set the whole position
  // themselves.
  void SetX(float x) { box->GetTransform().SetLocalPosition({x, 0, 0}); }
  // With the default step, four frames make one second.
  void Frames(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }

  World world;
  SceneObject* box = nullptr;
};

TEST_F(TweenTest, ATweenStartsFromTheCurrentValueOnceItsDelayIsOver) {
  SetX(1);
  Tween::MoveLocalX(box, 10, 1).SetDelay(0.5f);
  Frames(1);
  EXPECT_EQ(X(), 1);  // waiting
  SetX(2);            // moved by something else during the delay
  Frames(1);          // the delay is over: starts from 2
  EXPECT_EQ(X(), 2);
  // A quarter of the one-second tween has passed: 2 + 8 × 0.25 = 4. The frame that ended the delay
  // added no progress of its own.
  Frames(1);
  EXPECT_EQ(X(), 2 + 8 * 0.25f);
  Frames(3);
  EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, EachAxisMovesOnItsOwnAndTheOthersStay) {
  box->GetTransform().SetLocalPosition({1, 2, 3});
  Tween::MoveLocalY(box, 6, 1);
  Tween::MoveLocalZ(box, -1, 0.5f);
  Frames(1);
  // After 0.25 s, y is a quarter of the way from 2 to 6, which is 3, and z is halfway from 3 to
  // -1, which is 1.
  EXPECT_EQ(box->GetTransform().LocalPosition(), Vec3(1, 3, 1));
  Frames(4);
  EXPECT_EQ(box->GetTransform().LocalPosition(), Vec3(1, 6, -1));
}

TEST_F(TweenTest, EveryTweenLandsExactlyOnItsTargetAndCompletesOnce) {
  struct Case {
    Ease ease;
    float seconds;
    double dt;
  };
  // Frame times that do not divide the duration, and curves that swing past the target.
  const Case cases[] = {{Ease::Linear, 1.0f, 1.0 / 60},   {Ease::OutBack, 0.5f, 1.0 / 30},
                        {Ease::InOutElastic, 0.7f, 0.013}, {Ease::InOutExpo, 1.0f, 1.0 / 7},
                        {Ease::InBack, 0.3f, 0.1},          {Ease::OutElastic, 0.0f, 1.0 / 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " over " + std::to_string(c.seconds));
    // from + (to - from) × 1 misses this target by a rounding step.
    SetX(1.1f);
    int completions = 0;
    float xAtCompletion = 0;
    Tween::MoveLocalX(box, -3.7f, c.seconds).SetEase(c.ease).SetOnComplete([&] {
      ++completions;
      // Read inside the callback to prove that the final value is written before completion is
      // announced.
      xAtCompletion = X();
    });
    // Enough frames to pass the end whatever the rounding: 0.7 s at 0.013 s gives 53 + 3 = 56
    // frames, or 0.728 s. The zero-second case gets three frames and must also land and complete
    // once.
    Frames(int(c.seconds / c.dt) + 3, c.dt);
    EXPECT_EQ(X(), -3.7f);
    EXPECT_EQ(xAtCompletion, -3.7f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::IsTweening(box));
    // Further frames must not complete a finished tween again.
    Frames(5, c.dt);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EasingShapesThePath) {
  struct Case {
    Ease ease;
    float overshoot;
    bool passesTarget, dipsBelowStart;
  };
  const Case cases[] = {{Ease::Linear, 0, false, false},
                        {Ease::OutBack, 2, true, false},
                        {Ease::InBack, 2, false, true},
                        {Ease::InOutExpo, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Easing::Name(c.ease));
    SetX(0);
    Tween::MoveLocalX(box, 10, 1).SetEase(c.ease, c.overshoot);
    float high = 0, low = 0;
    std::vector<float> path;
    // Sixty frames of 0.02 s last 1.2 s, so the one-second tween has landed by the end of the
    // loop.
    for (int i = 0; i < 60; ++i) {
      world.Frame(1.0 / 50);
      high = std::max(high, X());
      low = std::min(low, X());
      path.push_back(X());
    }
    // The margin of 0.01 keeps rounding near the target or the start from counting as a swing past
    // it.
    EXPECT_EQ(high > 10.01f, c.passesTarget) << high;
    EXPECT_EQ(low < -0.01f, c.dipsBelowStart) << low;
    EXPECT_EQ(X(), 10);
    if (c.ease == Ease::OutBack) {
      // Past the target well before the end, then back onto it.
      EXPECT_GT(path[30], 10.0f);
    }
  }
}

TEST_F(TweenTest, ATimeScaleOfZeroPausesTweensAndTheirDelays) {
  int completions = 0;
  Tween::MoveLocalX(box, 4, 1).SetDelay(0.25f).SetOnComplete([&] { ++completions; });
  world.SetTimeScale(0);
  // Ten frames would be 2.5 s at normal speed, more than the 1.25 s of delay and tween, so a clock
  // that ignored the scale would show.
  Frames(10);
  EXPECT_EQ(X(), 0);
  EXPECT_TRUE(Tween::IsTweening(box));
  world.SetTimeScale(1);
  Frames(3);  // 0.25 s of delay, then half the tween
  EXPECT_EQ(X(), 2);
  world.SetTimeScale(0);
  Frames(10);
  EXPECT_EQ(X(), 2);
  world.SetTimeScale(1);
  Frames(2);
  EXPECT_EQ(X(), 4);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweensOfADestroyedObjectEndWithoutTheirCompletion) {
  SceneObject* other = world.CreateObject("Other");
  int completions = 0;
  Tween::MoveLocalX(box, 10, 1).SetOnComplete([&] { ++completions; });
  auto otherHandle = Tween::MoveLocalX(other, 10, 1).SetOnComplete([&] { ++completions; });
  // Both tweens are now at 0.75 s, one frame short of landing.
  Frames(3);
  // Still there until the end of the frame, but its tween, due to land now, is already over.
  world.Destroy(box);
  Frames(1);
  // Only the other object's tween landed in that frame. A count of 2 would mean that the destroyed
  // box still had its callback run.
  EXPECT_EQ(completions, 1);
  Frames(10);
  EXPECT_EQ(completions, 1);  // only the other object's
  EXPECT_EQ(other->GetTransform().LocalPosition().x, 10);
  EXPECT_FALSE(otherHandle.IsActive());
  EXPECT_EQ(TweenRunner::Of(world).ActiveCount(), 0);

  // Mid-way: the handle reads inactive as soon as its object is destroyed, before the runner
  // has looked at the tween again.
  SceneObject* doomed = world.CreateObject("Doomed");
  auto doomedHandle = Tween::MoveLocalX(doomed, 10, 1);
  Frames(1);
  ASSERT_TRUE(doomedHandle.IsActive());
  world.Destroy(doomed);
  EXPECT_FALSE(doomedHandle.IsActive());
  Frames(1);
  EXPECT_FALSE(doomedHandle.IsActive());
}

TEST_F(TweenTest, CancelStopsTheObjectsTweensWhereTheyAre) {
  int completions = 0;
  auto handle = Tween::MoveLocalX(box, 10, 1).SetOnComplete([&] { ++completions; });
  Tween::MoveLocalY(box, 10, 1).SetOnComplete([&] { ++completions; });
  Frames(2);
  EXPECT_TRUE(Tween::IsTweening(box));
  EXPECT_TRUE(handle.IsActive());
  // Cancelling by object ends both the x and the y tween, including the one whose handle was not
  // kept.
  Tween::Cancel(box);
  EXPECT_FALSE(Tween::IsTweening(box));
  EXPECT_FALSE(handle.IsActive());
  Frames(10);
  // Both axes stopped after 0.5 s of their second, halfway to 10.
  EXPECT_EQ(box->GetTransform().LocalPosition(), Vec3(5, 5, 0));
  EXPECT_EQ(completions, 0);
  // A handle of a tween that is over changes nothing.
  handle.SetDelay(3).SetOnComplete([&] { ++completions; });
  Frames(2);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, AlphaTweensFadeWhateverTakesAnAlpha) {
  auto* fade = box->AddComponent<Fade>();
  fade->alpha = 0.8f;
  bool hidden = false;
  Tween::Alpha(box, 0, 1).SetEase(Ease::InOutExpo).SetOnComplete([&] { hidden = true; });
  Frames(2);
  // The fade runs from 0.8 to 0, so at half time the eased share has been taken off 0.8.
  EXPECT_FLOAT_EQ(fade->alpha, 0.8f * (1 - Easing::ExpoInOut(0.5f)));
  Frames(2);
  EXPECT_EQ(fade->alpha, 0.0f);
  EXPECT_TRUE(hidden);

  // Through the interface directly; a removed target ends its tween silently.
  hidden = false;
  // Starts from the 0 where the last fade ended, so one linear frame gives 0.5 × 0.25 = 0.125.
  Tween::Alpha(static_cast<IAlphaTarget*>(fade), 0.5f, 1).SetOnComplete([&] { hidden = true; });
  Frames(1);
  EXPECT_FLOAT_EQ(fade->alpha, 0.125f);
  // Only the component goes and the box stays, so the tween has to follow the life of its alpha
  // target and not just that of the object.
  world.Destroy(fade);
  Frames(6);
  EXPECT_FALSE(hidden);
  EXPECT_FALSE(Tween::IsTweening(box));
}

TEST_F(TweenTest, TweensThatCannotRunAreRefusedWithAnError) {
  SceneObject* plain = world.CreateObject("Plain");
  EXPECT_FALSE(Tween::Alpha(plain, 0, 1).IsActive());
  EXPECT_TRUE(Log::Contains("nothing whose alpha", LogLevel::Error));
  // A refused tween still returns a handle, so chained calls such as SetEase need no check in
  // between.
  EXPECT_FALSE(Tween::MoveLocalX(nullptr, 1, 1).SetEase(Ease::OutBack).IsActive());
  EXPECT_TRUE(Log::Contains("no object", LogLevel::Error));
  EXPECT_FALSE(Tween::IsTweening(nullptr));
  Tween::Cancel(nullptr);
}

// Starts a tween from inside its own frame hook.
class Starter : public Behaviour {
 public:
  bool go = false;
  void OnFrame() override {
    if (!go) return;
    // Cleared before the tween is made, so each time the flag is set gives one tween.
    go = false;
    Tween::MoveLocalX(&GetSceneObject(), 1, 1);
  }
};

TEST_F(TweenTest, TweensMadeDuringAFrameStartCountingOnTheNext) {
  // The starter's frame hook runs before the runner's, so the runner sees the new tween in
  // the frame it was made.
  auto* starter = box->AddComponent<Starter>();
  Tween::MoveLocalX(world.CreateObject("Other"), 1, 1);
  Frames(1);
  starter->go = true;
  // The tween is made inside this frame. Counting the frame's 0.25 s at once would already put x
  // at 0.25 instead of 0.
  Frames(1);
  EXPECT_EQ(X(), 0);
  Frames(1);
  EXPECT_EQ(X(), 0.25f);
}

TEST_F(TweenTest, CompletionCallsMayChainTheNextTween) {
  int completions = 0;
  Tween::MoveLocalX(box, 1, 0.5f).SetOnComplete([&] {
    ++completions;
    // Made while the runner is still dealing with the tween that just ended, so the runner must
    // cope with a new one arriving mid-pass. The y tween starts counting on the next frame and
    // lands two frames later.
    Tween::MoveLocalY(box, 1, 0.5f).SetOnComplete([&] { ++completions; });
  });
  Frames(2);
  EXPECT_EQ(box->GetTransform().LocalPosition(), Vec3(1, 0, 0));
  Frames(2);
  EXPECT_EQ(box->GetTransform().LocalPosition(), Vec3(1, 1, 0));
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, TheRunnerOutlivesSceneLoadsAndTweensOfLostObjectsEnd) {
  world.SetSceneSource([](World& w, const std::string&) {
    w.CreateObject("Fresh");
    return true;
  });
  SceneObject* kept = world.CreateObject("Kept");
  world.KeepAcrossScenes(kept);
  Tween::MoveLocalX(kept, 4, 1);
  // The box is not kept across scenes, so its tween has to end with it while the other one carries
  // on.
  Tween::MoveLocalX(box, 4, 1);
  Frames(1);
  ASSERT_TRUE(world.LoadSceneNow("Next"));
  // With the frame before the load this makes four, the full second of the kept object's tween.
  Frames(3);
  EXPECT_EQ(kept->GetTransform().LocalPosition().x, 4);
  EXPECT_EQ(TweenRunner::Of(world).ActiveCount(), 0);
  ASSERT_NE(world.FindByName(TweenRunner::kObjectName), nullptr);
  // The load must neither lose the runner nor leave a second one beside it.
  EXPECT_EQ(world.FindComponents<TweenRunner>(true).size(), 1u);
}

TEST_F(TweenTest, ReducedMotionShortensInterfaceSlidesButNotTheBoardsMoves) {
  Motion::SetReduced(true);
  SceneObject* panel = world.CreateObject("Panel");
  panel->AddComponent<UiRect>();
  Tween::MoveLocalX(panel, 10, 4.0f);  // an interface element
  Tween::MoveLocalX(box, 10, 4.0f);    // a board's container
  Frames(1);                           // they start
  // Waits out the shortened slide plus one spare frame, which is still less than the four seconds
  // the box was given.
  Frames(int(4.0f * Motion::kSlideFactor / kDt) + 1);
  EXPECT_EQ(panel->GetTransform().LocalPosition().x, 10) << "the panel has landed";
  EXPECT_LT(X(), 10) << "the board still moves as the game asked";
  // The setting is global and the fixture does not reset it. The checks above are EXPECTs, so a
  // failure there still reaches this line.
  Motion::SetReduced(false);
}

}  // namespace
}  // namespace grel
