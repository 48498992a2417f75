// The moment a run ends, as shown: a flash fading, a camera shake that only the drawing sees and
// that reduced motion leaves out, and remains that move slowly at first and are gone by the end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Motion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/UiImage.h"
#include "tileworld/ImpactMoment.h"

namespace grel {
namespace {

// Frame counts below turn into seconds by this: 18 frames are 0.3 s.
constexpr double kFrame = 1.0 / 60;

// Where the main camera is each time a frame is drawn.
struct DrawProbe : WorldSystem {
  std::vector<Vec3> seen;
  // Runs inside World::Frame, so it catches an offset that is taken back before the frame returns.
  // Without a primary camera nothing is recorded, hence the check for an empty list before back()
  // is read.
  void Draw(World&) override {
    if (Camera* camera = Camera::Primary()) seen.push_back(camera->GetTransform().Position());
  }
};

class ImpactMomentTest : public ::testing::Test {
 protected:
  ImpactMomentTest() {
    Motion::SetReduced(false);
    SceneObject* eye = world.CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition(kEye);
    eye->GetTransform().SetRotation(math::FromEuler({55, -90, 0}));
    eye->AddComponent<Camera>();
    world.AddSystem(&probe);
  }
  // The setting is static and outlives the fixture, so a reduced case must not leave it on for the
  // next test.
  ~ImpactMomentTest() override { Motion::SetReduced(false); }

  // The flash starts at alpha 0, so a visible flash can only come from the moment. No frame has
  // run on return, which lets a test still change fields such as delay.
  ImpactMoment& Begin() {
    SceneObject* o = world.CreateObject("Moment");
    flash = o->AddComponent<UiImage>();
    flash->color = {1, 1, 1, 0};
    auto* moment = o->AddComponent<ImpactMoment>();
    moment->flash = Ref<UiImage>(flash);
    return *moment;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  }
  // Read between frames, unlike the positions in probe.seen, which are taken while drawing.
  Vec3 CameraAt() const { return Camera::PrimaryOf(world)->GetTransform().Position(); }

  static constexpr Vec3 kEye{12.8f, 19, 0};
  World world;
  DrawProbe probe;
  UiImage* flash = nullptr;
};

struct ShakeCase {
  const char* name;
  bool reduced;
  bool shakes;
};

class ImpactShakeTest : public ImpactMomentTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ImpactShakeTest, TheCameraShakesOnlyWhileAFrameIsDrawnAndNeverUnderReducedMotion) {
  Motion::SetReduced(GetParam().reduced);
  ImpactMoment& moment = Begin();
  float widest = 0;
  // 40 frames are about 0.67 s, long enough for the shake to be over at the last one.
  for (int frame = 0; frame < 40; ++frame) {
    Run(1);
    ASSERT_FALSE(probe.seen.empty());
    widest = std::max(widest, glm::length(probe.seen.back() - kEye));
    // Between frames, where every rule looks through it, the camera is where it was.
    ASSERT_LT(glm::length(CameraAt() - kEye), 1e-4f) << "frame " << frame;
  }
  if (GetParam().shakes) {
    EXPECT_GT(widest, 0.1f) << "a shake a player sees";
    // The bound allows for the full shake on two axes at right angles at once: a shake of 0.1 on
    // both gives a length of about 0.141.
    EXPECT_LE(widest, moment.shake * std::sqrt(2.0f) + 1e-4f);
  } else {
    EXPECT_LT(widest, 1e-5f);
  }
  EXPECT_LT(glm::length(probe.seen.back() - kEye), 1e-5f) << "over by shakeSeconds";
  // Gone with the moment: nothing of it stays on the camera.
  world.Destroy(&moment.GetSceneObject());
  Run(2);
  EXPECT_LT(glm::length(probe.seen.back() - kEye), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Motion, ImpactShakeTest,
                         ::testing::Values(ShakeCase{"Full", false, true}, ShakeCase{"Reduced", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImpactMomentTest, TheFlashFallsFromItsStrengthToNothing) {
  ImpactMoment& moment = Begin();
  Run(1);
  const float first = flash->color.a;
  EXPECT_GT(first, 0.9f * moment.flashAlpha);
  float last = first;
  // One frame has already run, so t starts at kFrame. The loop ends 0.05 s, or three frames,
  // early, because a flash that has reached 0 can no longer fall.
  for (double t = kFrame; t < moment.flashSeconds - 0.05; t += kFrame) {
    Run(1);
    EXPECT_LT(flash->color.a, last);
    last = flash->color.a;
  }
  // Six frames are 0.1 s, which covers the 0.05 s left out above with room for rounding.
  Run(6);
  EXPECT_FLOAT_EQ(flash->color.a, 0.0f);
}

TEST_F(ImpactMomentTest, AMomentWithADelayShowsNothingUntilItStarts) {
  ImpactMoment& moment = Begin();
  moment.delay = 0.3f;
  // 17 frames are 0.283 s, just short of the delay; the three after them reach 0.333 s. A flash
  // still near full strength there shows that its time counts from the end of the delay.
  Run(17);
  EXPECT_FLOAT_EQ(flash->color.a, 0.0f);
  for (const Vec3& at : probe.seen) EXPECT_LT(glm::length(at - kEye), 1e-5f) << "no shake yet";
  Run(3);
  EXPECT_GT(flash->color.a, 0.9f * moment.flashAlpha) << "then the whole moment";
  EXPECT_GT(glm::length(probe.seen.back() - kEye), 0.01f);
}

TEST_F(ImpactMomentTest, TheRemainsMoveSlowlyAtFirstThenAtFullPaceShowWhiteThenTheirOwnLookAndAreGone) {
  ImpactMoment& moment = Begin();
  auto white = std::make_shared<Material>(Color{1, 1, 1, 1}, Color{1, 1, 1, 1});
  auto own = std::make_shared<Material>(Color{0.2f, 0.3f, 0.8f, 1}, Color{0, 0, 0, 1});
  moment.whiteMaterial = white;
  SceneObject* remains = world.CreateObject("Remains", &moment.GetTransform());
  remains->GetTransform().SetPosition({0, 0.9f, 0});
  auto* drawer = world.CreateObject("Torso", &remains->GetTransform())->AddComponent<MeshDrawer>();
  drawer->material = own;
  moment.Adopt(*remains);
  // No frame has run yet, so Adopt itself must have swapped the material.
  EXPECT_EQ(drawer->material, white) << "struck: white at once";

  Run(18);  // 0.3 s: the slow part
  EXPECT_NEAR(moment.RemainsClock(), moment.slowSeconds * moment.slowPace, 1e-3f);
  EXPECT_EQ(drawer->material, white) << "whiteSeconds count on the remains' slowed clock";
  EXPECT_GT(remains->GetTransform().Position().y, 0.9f) << "thrown up";
  Run(12);  // 0.5 s in
  EXPECT_EQ(drawer->material, own) << "its own look once whiteSeconds of its clock are over";
  EXPECT_TRUE(moment.RemainsShown()) << "at least half a second of the moment";
  // Twelve frames at full pace add 12/60 = 0.2 s to what the slow part left on the clock.
  EXPECT_NEAR(moment.RemainsClock() - moment.slowSeconds * moment.slowPace, 0.2f, 1e-3f) << "full pace after";
  const float clockLeft = moment.remainsSeconds - moment.RemainsClock();
  // The clock now runs at full pace, so seconds left times 60 gives frames. The two extra make up
  // for the fraction that int drops: 0.51 s gives 30 + 2.
  Run(int(clockLeft * 60) + 2);
  EXPECT_FALSE(moment.RemainsShown());
}

}  // namespace
}  // namespace grel
