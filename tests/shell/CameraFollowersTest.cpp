/*
 * Checks two ways for a camera to follow a target by moving the target and running frames of fixed
 * length. SmoothFollowCamera2D is run at 60 frames a second and judged mostly by where it settles,
 * so those checks allow a small tolerance. SmoothFollow moves in physics steps, so one step of
 * 0.02 s is enough to check the exact share of the distance it covers.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "shell/SmoothFollow.h"
#include "shell/SmoothFollowCamera2D.h"

namespace grel {
namespace {

class CameraFollowersTest : public ::testing::Test {
 protected:
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60);
  }
  World world;
  // Created through the world, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  Transform& target = world.CreateObject("Target")->GetTransform();
};

TEST_F(CameraFollowersTest, Camera2DFollowsXAndZKeepsItsHeightAndSettles) {
  auto* cam = world.CreateObject("Camera")->AddComponent<SmoothFollowCamera2D>();
  cam->GetTransform().SetPosition({0, 12, 0});
  // The height of 100 in the offset and the target's own height of -7 must have no effect: the
  // camera stays at 12.
  cam->targetOffset = {1, 100, -3};
  Run(2);
  EXPECT_EQ(cam->GetTransform().Position(), Vec3(0, 12, 0)) << "no target: no movement";
  EXPECT_EQ(cam->Velocity(), Vec3(0, 0, 0));
  cam->target = Ref<Transform>(&target);
  target.SetPosition({5, -7, 0});
  // Five seconds of chasing. The target stays at x = 5, so the camera settles at 6 with the
  // offset. Along z the target keeps moving, so the camera lags behind and gets the wider
  // tolerance.
  for (int i = 0; i < 300; ++i) {
    target.Translate({0, 0, -0.05f});  // moves along z only, like the endless camera target
    world.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(cam->GetTransform().Position().y, 12.0f);
  }
  EXPECT_NEAR(cam->GetTransform().Position().x, 6.0f, 1e-3f);
  EXPECT_NEAR(cam->GetTransform().Position().z, target.Position().z - 3, 0.5f) << "trails a moving target";

  // Losing the target mid-chase: it stops where it is and keeps the velocity it had.
  const Vec3 chasing = cam->Velocity();
  ASSERT_GT(glm::length(chasing), 0.0f);
  const Vec3 stoppedAt = cam->GetTransform().Position();
  cam->target.Reset();
  Run(5);
  EXPECT_EQ(cam->GetTransform().Position(), stoppedAt);
  EXPECT_EQ(cam->Velocity(), chasing);
}

// The limits apply to the target's x before the offset is added: a target at 10 is held at 4, and
// the camera settles at 4.5. A limit that is switched off has no effect, as the last case shows.
TEST_F(CameraFollowersTest, Camera2DHorizontalLimits) {
  struct Case {
    bool minOn, maxOn;
    float targetX, expected;
  };
  const Case cases[] = {{true, false, -10, -2}, {false, true, 10, 4}, {true, true, 10, 4}, {true, true, -10, -2},
                        {false, false, -10, -10}};
  for (const auto& c : cases) {
    auto* cam = world.CreateObject("Camera")->AddComponent<SmoothFollowCamera2D>();
    cam->target = Ref<Transform>(&target);
    cam->horizontalMinEnabled = c.minOn;
    cam->horizontalMin = -2;
    cam->horizontalMaxEnabled = c.maxOn;
    cam->horizontalMax = 4;
    cam->targetOffset = {0.5f, 0, 0};
    target.SetPosition({c.targetX, 0, 0});
    // Four seconds, enough for the camera to come within a thousandth of its goal.
    Run(240);
    EXPECT_NEAR(cam->GetTransform().Position().x, c.expected + 0.5f, 1e-3f) << c.targetX;
    world.Destroy(&cam->GetSceneObject());
  }
}

TEST_F(CameraFollowersTest, SmoothFollowCoversItsShareEachPhysicsStep) {
  struct Case {
    float speed;
    float afterOneStep;
  };
  // The share covered in one step is the speed, held at 1: over a distance of 10, a speed of 0.25
  // covers 2.5, and a speed of 2 covers 10 without overshooting. Along z, the offset of 4 cancels
  // the target's -4, so nothing should move.
  const Case cases[] = {{1, 10}, {0, 0}, {0.25f, 2.5f}, {2, 10}};
  for (const auto& c : cases) {
    auto* f = world.CreateObject("F")->AddComponent<SmoothFollow>();
    f->target = Ref<Transform>(&target);
    f->smoothSpeed = c.speed;
    f->offset = {0, 0, 4};
    target.SetPosition({10, 0, -4});
    // Physics steps reach a behaviour only after its start, so without this frame the step below
    // would be missed.
    world.Frame(0.0);   // start
    world.Frame(0.02);  // exactly one physics step
    EXPECT_NEAR(f->GetTransform().Position().x, c.afterOneStep, 1e-5f) << c.speed;
    EXPECT_NEAR(f->GetTransform().Position().z, 0, 1e-5f);
    world.Destroy(&f->GetSceneObject());
    // Carries out the destruction now, so the old follower is gone before the next case begins.
    world.Frame(0.0);
  }
}

}  // namespace
}  // namespace grel
