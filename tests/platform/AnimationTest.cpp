/*
 * Plays small clips through Animator and AnimatorController and compares poses and states with
 * values worked out by hand. A typical test sets a trigger, runs frames, then reads the animator's
 * state and time or the transform of the child "Body". Setting a trigger only records it; the
 * state changes in a frame, so the order of trigger, frame and check matters. Clips and
 * controllers are shared through pointers, while the current state, its time and the set triggers
 * belong to the single animator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationAssets.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/FieldCodec.h"

namespace grel {
namespace {

// Frame times that add up without rounding, so state changes land on known frames.
constexpr double kDt = 0.0625;

// Clip times in sixteenths of a second keep every sum below exact.
std::shared_ptr<AnimationClip> MoveX(const std::string& name, float length, bool loop, float distance) {
  auto clip = AnimationClip::Create(name, length, loop);
  clip->PositionKey("Body", 0, {0, 0, 0}).PositionKey("Body", length, {distance, 0, 0});
  return clip;
}

class AnimationTest : public ::testing::Test {
 protected:
  // The clips last 16, 8 and 4 frames of kDt. Idle and Walk loop; Jump does not, which is what
  // lets its follow-up state take over. Then applies to the state named just before it, here Jump.
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    idle = MoveX("Idle", 1.0f, true, 1);
    walk = MoveX("Walk", 0.5f, true, 2);
    jump = MoveX("Jump", 0.25f, false, 4);
    controller = AnimatorController::Create("Test");
    controller->State("Idle", idle)
        .State("Walk", walk)
        .State("Jump", jump)
        .Then("Idle")
        .Transition(AnimatorController::kAnyState, "Jump", "Jump")
        .Transition("Idle", "Walk", "Walk")
        .Transition("Walk", "Stop", "Idle");
  }
  void TearDown() override { Log::SetEcho(true); }

  // An object with a child "Body" and an animator running `c`.
  Animator* MakeAnimated(std::shared_ptr<AnimatorController> c) {
    // Each call points body at the newest child, so a test that makes several animators sees the
    // last one's pose there. Earlier objects stay in the world and keep running.
    SceneObject* root = world.CreateObject("Character");
    body = world.CreateObject("Body", &root->GetTransform());
    Animator* a = root->AddComponent<Animator>();
    a->controller = std::move(c);
    return a;
  }
  void Frames(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }

  World world;
  SceneObject* body = nullptr;
  std::shared_ptr<AnimationClip> idle, walk, jump;
  std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimationTest, TracksInterpolateLinearlyBetweenKeysAndHoldTheirEnds) {
  auto clip = AnimationClip::Create("c", 2.0f);
  // Keys added out of order land in time order.
  clip->PositionKey("", 2.0f, {10, 4, 0}).PositionKey("", 0.0f, {0, 0, 0}).PositionKey("", 1.0f, {10, 0, 0});
  // The pointer is used again after a key is replaced further down, so it has to stay good while
  // keys of the same track change.
  const ClipTrack* track = clip->FindTrack("", ClipProperty::LocalPosition);
  ASSERT_NE(track, nullptr);
  struct Case {
    float time;
    Vec3 expected;
  };
  // Times before the first key and after the last give the end values. At 0.25 a quarter of the
  // way to x 10 is 2.5; at 1.5 y is halfway from 0 to 4.
  const Case cases[] = {{-1.0f, {0, 0, 0}},  {0.0f, {0, 0, 0}},  {0.25f, {2.5f, 0, 0}}, {1.0f, {10, 0, 0}},
                        {1.5f, {10, 2, 0}},  {2.0f, {10, 4, 0}}, {3.0f, {10, 4, 0}}};
  for (const Case& c : cases) EXPECT_EQ(track->Sample(c.time), c.expected) << "at " << c.time;

  // A key at a time already keyed replaces it.
  clip->PositionKey("", 1.0f, {6, 0, 0});
  // Still three keys, not four. Halfway between x 0 at time 0 and the new x 6 at time 1 is 3.
  EXPECT_EQ(track->keys.size(), 3u);
  EXPECT_EQ(track->Sample(0.5f), Vec3(3, 0, 0));
}

TEST_F(AnimationTest, ClipTimeWrapsLoopsAndHoldsOneShots) {
  auto loop = AnimationClip::Create("loop", 0.5f, true);
  auto once = AnimationClip::Create("once", 0.5f, false);
  struct Case {
    float elapsed, loopTime, onceTime;
  };
  // A loop's end is its start again, so 0.5 gives 0, 1.125 leaves 0.125 after two rounds, and
  // -0.125 counts back from the end to 0.375. The one-shot is clamped to 0 to 0.5 instead.
  const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.25f}, {0.5f, 0.0f, 0.5f},
                        {1.125f, 0.125f, 0.5f}, {-0.125f, 0.375f, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(loop->ClipTime(c.elapsed), c.loopTime) << c.elapsed;
    EXPECT_FLOAT_EQ(once->ClipTime(c.elapsed), c.onceTime) << c.elapsed;
  }
}

TEST_F(AnimationTest, TheAnimatorWritesEveryKindOfTrackAtTheTimeItHasPlayed) {
  auto clip = AnimationClip::Create("all", 1.0f, false);
  clip->PositionKey("Body", 0, {0, 0, 0})
      .PositionKey("Body", 1, {0, 8, 0})
      .EulerKey("Body", 0, {0, 0, 0})
      .EulerKey("Body", 1, {0, 80, 0})
      .ScaleKey("", 0, {1, 1, 1})
      .ScaleKey("", 1, {3, 3, 3});
  auto c = AnimatorController::Create("all");
  c->State("Only", clip);
  Animator* a = MakeAnimated(c);

  Frames(4);  // 0.25 s
  EXPECT_FLOAT_EQ(a->StateTime(), 0.25f);
  // A quarter of the clip has played: 8 * 0.25 = 2 here, 80 * 0.25 = 20 degrees, and a scale of 1
  // + 2 * 0.25 = 1.5. The empty path in the scale keys means the animator's own object.
  EXPECT_EQ(body->GetTransform().LocalPosition(), Vec3(0, 2, 0));
  EXPECT_NEAR(body->GetTransform().LocalEuler().y, 20.0f, 1e-3f);
  EXPECT_EQ(a->GetTransform().LocalScale(), Vec3(1.5f, 1.5f, 1.5f));

  Frames(20);  // past the end of a clip that does not loop: its last pose holds
  EXPECT_EQ(body->GetTransform().LocalPosition(), Vec3(0, 8, 0));
  EXPECT_NEAR(body->GetTransform().LocalEuler().y, 80.0f, 1e-3f);
  EXPECT_EQ(a->GetTransform().LocalScale(), Vec3(3, 3, 3));
}

TEST_F(AnimationTest, ATriggerChangesTheStateOnTheNextFrameAndIsConsumed) {
  Animator* a = MakeAnimated(controller);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_TRUE(a->IsInState("Idle"));
  Frames(1);

  a->SetTrigger("Walk");
  // Setting the trigger alone changes nothing until a frame runs.
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Walk");
  EXPECT_FALSE(a->IsTriggerSet("Walk"));
  // The frame the state was entered counts towards its time.
  EXPECT_FLOAT_EQ(a->StateTime(), float(kDt));
  // Walk covers 2 units in 0.5 s, so one frame of 0.0625 s gives x 0.25.
  EXPECT_FLOAT_EQ(body->GetTransform().LocalPosition().x, 2.0f * float(kDt) / 0.5f);
}

TEST_F(AnimationTest, ATriggerNoTransitionOfTheCurrentStateUsesStaysSetUntilOneDoes) {
  Animator* a = MakeAnimated(controller);
  a->SetTrigger("Stop");  // only leaves Walk
  Frames(2);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_TRUE(a->IsTriggerSet("Stop"));

  a->SetTrigger("Walk");
  // Stop is still waiting when Walk is entered, yet it is not used in the same frame: one frame
  // takes one transition, and the next goes back to Idle.
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Walk");
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_FALSE(a->IsTriggerSet("Stop"));

  a->SetTrigger("Walk");
  a->ResetTrigger("Walk");
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimationTest, AnyStateTransitionsRestartTheirTargetFromItsStart) {
  Animator* a = MakeAnimated(controller);
  a->SetTrigger("Jump");
  Frames(2);
  EXPECT_EQ(a->CurrentStateName(), "Jump");
  EXPECT_FLOAT_EQ(a->StateTime(), 2 * float(kDt));
  // Jump is already the current state. Without a restart its time would run on to three frames,
  // 0.1875, instead of going back to one.
  a->SetTrigger("Jump");
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Jump");
  EXPECT_FLOAT_EQ(a->StateTime(), float(kDt));
}

TEST_F(AnimationTest, AClipThatDoesNotLoopMovesOnToItsNextStateAtItsEnd) {
  Animator* a = MakeAnimated(controller);
  a->SetTrigger("Jump");
  Frames(3);  // 0.1875 s of a 0.25 s jump
  EXPECT_EQ(a->CurrentStateName(), "Jump");
  EXPECT_FLOAT_EQ(body->GetTransform().LocalPosition().x, 4.0f * 0.75f);
  // The fourth frame lands exactly on 0.25 s, which already counts as the end, so Idle begins with
  // no time left over.
  Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(a->StateTime(), 0.0f);

  // Time played past the end carries into the next state.
  a->SetTrigger("Jump");
  // One long frame enters Jump, plays its 0.25 s and leaves 0.05 s for Idle. The tolerance is
  // there because 0.3 has no exact binary value.
  Frames(1, 0.3);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_NEAR(a->StateTime(), 0.05f, 1e-6f);
}

TEST_F(AnimationTest, PlaybackSpeedScalesStateTime) {
  // Frames until the 0.25 s jump hands back to Idle: the animator's speed and the state's
  // speed multiply.
  struct Case {
    float animatorSpeed, stateSpeed;
    int framesInJump;
  };
  // At 1 x 1 the jump takes four frames of 0.0625 s and is still running after three of them.
  // Doubling either speed makes it two frames, so one; half speed makes it eight, so seven.
  const Case cases[] = {{1, 1, 3}, {2, 1, 1}, {1, 2, 1}, {0.5f, 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.animatorSpeed) + " x " + std::to_string(c.stateSpeed));
    auto ctl = AnimatorController::Create("speed");
    ctl->State("Idle", idle).State("Jump", jump, c.stateSpeed).Then("Idle").Transition("Idle", "Jump", "Jump");
    Animator* a = MakeAnimated(ctl);
    a->speed = c.animatorSpeed;
    a->SetTrigger("Jump");
    Frames(1);
    EXPECT_FLOAT_EQ(a->StateTime(), float(kDt) * c.animatorSpeed * c.stateSpeed);
    int frames = 1;
    // The limit of 100 keeps the loop finite if Jump is never left.
    while (a->IsInState("Jump") && frames < 100) {
      Frames(1);
      ++frames;
    }
    // The last frame counted is the one that left Jump, so it is taken off.
    EXPECT_EQ(frames - 1, c.framesInJump);
  }
}

TEST_F(AnimationTest, ScaledTimeDrivesAnimationSoATimeScaleOfZeroPausesIt) {
  Animator* a = MakeAnimated(controller);
  Frames(2);
  const float before = a->StateTime();
  world.SetTimeScale(0);
  Frames(5);
  EXPECT_FLOAT_EQ(a->StateTime(), before);
  // Half scale turns a frame of 0.0625 s into 0.03125 s, added to the time held during the pause.
  world.SetTimeScale(0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(a->StateTime(), before + 0.5f * float(kDt));
}

// Reads the animator's clips before its own first frame, as the floating text does.
class ClipLengthProbe : public Behaviour {
 public:
  Animator* animator = nullptr;
  // Stays at -1 if OnStart has not run or found no clip, which no clip length could be mistaken
  // for.
  float length = -1;
  void OnStart() override {
    auto clips = animator->CurrentClips(0);
    if (!clips.empty()) length = clips.front()->Length();
  }
};

TEST_F(AnimationTest, CurrentClipsGiveTheClipLengthBeforeTheFirstFrame) {
  RegisterAnimationAssets();
  SceneObject* text = world.CreateObject("FloatingText");
  auto* probe = text->AddComponent<ClipLengthProbe>();  // starts before the animator does
  auto* animator = text->AddComponent<Animator>();
  // Assigned after the animator woke up, as a copy's field may be.
  animator->controller = AssetLibrary<AnimatorController>::Find("FloatingText");
  // OnStart follows this pointer without a check, so it must be set before the first frame.
  probe->animator = animator;
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(probe->length, 1.0f);

  // A layer that does not exist plays nothing.
  EXPECT_TRUE(animator->CurrentClips(1).empty());
  EXPECT_EQ(animator->CurrentStateName(3), "");
  animator->controller = nullptr;
  EXPECT_TRUE(animator->CurrentClips(0).empty());
}

TEST_F(AnimationTest, PropertiesNoClipAnimatesAnyMoreGoBackToTheirPose) {
  auto lean = AnimationClip::Create("Lean", 0.5f, true);
  // Two equal keys hold a constant lean of 10 degrees. Idle has no rotation track, so after the
  // change back nothing writes the rotation unless the animator restores it.
  lean->EulerKey("Body", 0, {10, 0, 0}).EulerKey("Body", 0.5f, {10, 0, 0});
  auto c = AnimatorController::Create("lean");
  c->State("Idle", idle).State("Lean", lean).Transition("Idle", "Lean", "Lean").Transition("Lean", "Stop", "Idle");
  Animator* a = MakeAnimated(c);
  // Turned before the first frame, so this is the pose to go back to, not the identity.
  body->GetTransform().SetLocalEuler({0, 30, 0});
  const Quat pose = body->GetTransform().LocalRotation();

  a->SetTrigger("Lean");
  Frames(2);
  EXPECT_NEAR(body->GetTransform().LocalEuler().x, 10.0f, 1e-3f);
  a->SetTrigger("Stop");
  Frames(1);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product, which is 1 for equal rotations.
  EXPECT_NEAR(std::abs(glm::dot(body->GetTransform().LocalRotation(), pose)), 1.0f, 1e-6f);
  // Back in its pose, it stays there without drifting.
  const Quat restored = body->GetTransform().LocalRotation();
  Frames(3);
  EXPECT_EQ(body->GetTransform().LocalRotation(), restored);
}

TEST_F(AnimationTest, RelativeClipsMoveTargetsFromWhereTheyWerePlaced) {
  auto bob = AnimationClip::Create("Bob", 0.5f, false);
  bob->SetRelative(true)
      .PositionKey("Body", 0, {0, 0, 0})
      .PositionKey("Body", 0.5f, {0, 2, 0})
      .ScaleKey("Body", 0.5f, {2, 1, 1});
  auto c = AnimatorController::Create("bob");
  c->State("Bob", bob);
  MakeAnimated(c);
  body->GetTransform().SetLocalPosition({5, 1, 0});
  body->GetTransform().SetLocalScale({3, 3, 3});
  // Eight frames reach the end at 0.5 s. Positions add to the placed one, 1 + 2 = 3, while scales
  // multiply: 3 * 2 = 6 in x and 3 * 1 = 3 in the others.
  Frames(8);
  EXPECT_EQ(body->GetTransform().LocalPosition(), Vec3(5, 3, 0));
  EXPECT_EQ(body->GetTransform().LocalScale(), Vec3(6, 3, 3));
}

TEST_F(AnimationTest, TheCharacterControllerHopsAndReturnsToIdle) {
  RegisterAnimationAssets();
  Animator* a = MakeAnimated(AssetLibrary<AnimatorController>::Find("CharacterController"));
  body->GetTransform().SetLocalPosition({0, 0.5f, 0});
  ASSERT_EQ(a->CurrentStateName(), "Idle");
  a->SetTrigger("Jump");
  float peak = 0;
  int frames = 0;
  // Runs at least one frame, then goes on until Jump is entered; the assertion gives up at the
  // fifth.
  while (!a->IsInState("Jump") || frames == 0) {
    world.Frame(0.01);
    ++frames;
    ASSERT_LT(frames, 5);
  }
  while (a->IsInState("Jump") && frames < 100) {
    peak = std::max(peak, body->GetTransform().LocalPosition().y);
    world.Frame(0.01);
    ++frames;
  }
  // The hop is measured from the placed height of 0.5, so its top is at 1.1. Sampling every 0.01 s
  // can miss the exact peak by a little.
  EXPECT_NEAR(peak, 0.5f + 0.6f, 0.01f);
  // The count includes the frame that entered the jump and the one that left it; the tolerance
  // allows one frame more or less.
  EXPECT_NEAR(frames * 0.01, 0.2, 0.015);
  EXPECT_EQ(a->CurrentStateName(), "Idle");

  // Walking leans the body forward; back in Idle the lean is gone.
  a->SetTrigger("Walk");
  world.Frame(0.05);
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_GT(body->GetTransform().LocalEuler().x, 5.0f);
  a->SetTrigger("Idle");
  world.Frame(0.05);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_NEAR(std::abs(glm::dot(body->GetTransform().LocalRotation(), math::Identity())), 1.0f, 1e-6f);
  EXPECT_NEAR(body->GetTransform().LocalPosition().y, 0.5f, 0.05f);
}

TEST_F(AnimationTest, TheFloatingTextRisesOneAndAHalfUnitsInItsClip) {
  RegisterAnimationAssets();
  SceneObject* text = world.CreateObject("Text");
  text->GetTransform().SetLocalPosition({100, 50, 0});
  text->AddComponent<Animator>()->controller = AssetLibrary<AnimatorController>::Find("FloatingText");
  // 1.5 / 0.0625 is 24 frames, half a second more than the 1 s clip, so the end pose is checked:
  // 1.5 above the placed height of 50.
  Frames(int(1.5 / kDt));
  EXPECT_EQ(text->GetTransform().LocalPosition(), Vec3(100, 51.5f, 0));
}

TEST_F(AnimationTest, RegisteredAnimatorsCopyTheirSettingsAndTakeTriggersByName) {
  RegisterAnimationTypes();
  Animator* a = MakeAnimated(controller);
  a->speed = 2;
  SceneObject* copy = world.Copy(a->GetSceneObject());
  auto* copied = copy->GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  // The copy shares the very same controller object; its state and triggers are its own, so the
  // trigger set below must not move the original.
  EXPECT_EQ(copied->controller, controller);
  EXPECT_EQ(copied->speed, 2.0f);

  EXPECT_TRUE(TypeRegistry::Invoke(*copied, "SetTrigger", std::string("Walk")));
  world.Frame(kDt);
  EXPECT_EQ(copied->CurrentStateName(), "Walk");
  EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimationTest, ControllerProblemsAreFoundAndReportedOnce) {
  struct Case {
    const char* what;
    std::shared_ptr<AnimatorController> controller;
    const char* mentions;
  };
  auto loop = MoveX("Loop", 1, true, 1);
  std::vector<Case> cases = {
      {"unknown target", AnimatorController::Create("a"), "goes to unknown state \"Nowhere\""},
      {"unknown source", AnimatorController::Create("b"), "leaves unknown state \"Gone\""},
      {"unknown follow-up", AnimatorController::Create("c"), "moves on to unknown state \"Later\""},
      {"looping follow-up", AnimatorController::Create("d"), "loops"},
      {"twice", AnimatorController::Create("e"), "defined twice"},
  };
  // Each controller is built with a single mistake, so exactly one problem is expected. The fourth
  // moves on to itself, a known state, which leaves the looping clip as the sole complaint.
  cases[0].controller->State("A", idle).Transition("A", "t", "Nowhere");
  cases[1].controller->State("A", idle).Transition("Gone", "t", "A");
  cases[2].controller->State("A", jump).Then("Later");
  cases[3].controller->State("A", loop).Then("A");
  cases[4].controller->State("A", idle).State("A", walk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto problems = c.controller->Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.mentions), std::string::npos) << problems[0];
  }
  EXPECT_TRUE(controller->Problems().empty());

  Animator* a = MakeAnimated(cases[0].controller);
  a->SetTrigger("t");
  Frames(3);
  // A transition to an unknown state is not taken, but its trigger is still used up. Left set, it
  // would meet the same transition again in each later frame.
  EXPECT_EQ(a->CurrentStateName(), "A");
  EXPECT_FALSE(a->IsTriggerSet("t"));
  const auto errors = std::count_if(Log::Captured().begin(), Log::Captured().end(), [](const LogEntry& e) {
    return e.level == LogLevel::Error && e.text.find("Nowhere") != std::string::npos;
  });
  // Three frames ran with the broken controller, and the error still appears once, not once a
  // frame.
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace grel
