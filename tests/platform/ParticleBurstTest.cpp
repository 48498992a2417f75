/*
 * Plays particle bursts in a real world, frame by frame, and checks how many particles live, where
 * they start and how they move and blend. The fixture builds a burst of twelve particles that live
 * up to half a second, and a test then changes fields on it. That works because nothing is emitted
 * until the first frame or a direct call to emit. Frames advance by a sixtieth of a second, so an
 * expected age is the frame count divided by 60.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderTypes.h"

namespace grel {
namespace {

constexpr double kFrame = 1.0 / 60;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }

  // The fields are set after the component has been added, so this relies on the burst waiting for
  // its first frame; until then a test may change them further.
  ParticleBurst& MakeBurst(const Vec3& at = {0, 0, 0}) {
    SceneObject* go = world.CreateObject("Burst");
    go->GetTransform().SetPosition(at);
    auto* ps = go->AddComponent<ParticleBurst>();
    ps->burstCount = 12;
    ps->lifetime = 0.5f;
    return *ps;
  }

  World world;
};

TEST_F(ParticleSystemTest, BurstsWhenCreatedAndIsSpentWithinItsStartLifetime) {
  ParticleBurst& ps = MakeBurst();
  EXPECT_FLOAT_EQ(ps.Lifetime(), 0.5f);
  EXPECT_TRUE(ps.IsPlaying());
  world.Frame(kFrame);
  EXPECT_EQ(ps.ParticleCount(), 12);
  // Lifetimes vary, but none is shorter than 70% of lifetime or longer than all of it.
  for (int i = 0; i < 19; ++i) world.Frame(kFrame);  // 0.33 s old
  // Twenty frames are 0.333 s, just short of the shortest life of 0.7 * 0.5 = 0.35 s, so all
  // twelve must still be there.
  EXPECT_EQ(ps.ParticleCount(), 12);
  for (int i = 0; i < 11; ++i) world.Frame(kFrame);  // past 0.5 s old
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, BurstsFromWhereItIsWhenFirstSimulatedNotWhereItWasCreated) {
  // An effect is copied at the origin and moved into place in the same frame.
  ParticleBurst& ps = MakeBurst({0, 0, 0});
  // Without speed and gravity the emitting frame cannot move the particles, so their positions
  // equal the emitter's.
  ps.startSpeed = 0;
  ps.gravity = 0;
  ps.GetTransform().SetPosition({5, 2, -3});
  world.Frame(kFrame);
  ASSERT_EQ(ps.ParticleCount(), 12);
  for (const auto& p : ps.Particles()) {
    EXPECT_FLOAT_EQ(p.position.x, 5);
    EXPECT_FLOAT_EQ(p.position.y, 2);
    EXPECT_FLOAT_EQ(p.position.z, -3);
  }
}

TEST_F(ParticleSystemTest, ParticlesFlyWithinTheConeAroundUpAndFall) {
  ParticleBurst& ps = MakeBurst();
  ps.spreadAngle = 30;
  ps.startSpeed = 4;
  ps.GetTransform().SetEuler({0, 0, 0});
  ps.EmitPending();
  ASSERT_EQ(ps.ParticleCount(), 12);
  std::vector<float> vy;
  for (const auto& p : ps.Particles()) {
    const float speed = glm::length(p.velocity);
    EXPECT_LE(speed, 4.0f + 1e-4f);
    // The y part over the speed is the cosine of the angle to straight up, so 30 degrees or less
    // means at least 0.866.
    EXPECT_GE(p.velocity.y / speed, std::cos(30 * math::kDeg2Rad) - 1e-4f);
    EXPECT_LE(p.lifetime, ps.lifetime);
    vy.push_back(p.velocity.y);
  }
  ps.Simulate(0.1f);
  // A tenth of a second at 9.81 takes off 0.981. No particle dies that early, so the indexes still
  // match.
  for (std::size_t i = 0; i < vy.size(); ++i) EXPECT_NEAR(ps.Particles()[i].velocity.y, vy[i] - 0.981f, 1e-4f);
}

TEST_F(ParticleSystemTest, ColourAndSizeBlendOverLife) {
  ParticleBurst& ps = MakeBurst();
  ps.startColor = {1, 0, 0, 1};
  ps.endColor = {0, 0, 1, 0};
  ps.startSize = 0.4f;
  ps.endSize = 0.0f;
  ParticleBurst::Particle p{};
  p.lifetime = 2;
  p.age = 0;
  EXPECT_EQ(ps.ColorOf(p), (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(ps.SizeOf(p), 0.4f);
  // Halfway through a life of 2, red goes from 1 to 0.5, alpha likewise, and the size from 0.4 to
  // 0.2.
  p.age = 1;
  EXPECT_EQ(ps.ColorOf(p), (Color{0.5f, 0, 0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(ps.SizeOf(p), 0.2f);
  p.age = 2;
  EXPECT_EQ(ps.ColorOf(p), (Color{0, 0, 1, 0}));
}

TEST_F(ParticleSystemTest, LoopingKeepsBurstingUntilStopped) {
  ParticleBurst& ps = MakeBurst();
  ps.loop = true;  // set after the component started playing, as code that builds effects does
  for (int i = 0; i < 60; ++i) world.Frame(kFrame);  // one second: two lifetimes
  // The first burst died out after half a second, so what lives now came from a later one.
  EXPECT_GT(ps.ParticleCount(), 0);
  ps.Stop();
  // Forty frames are 0.67 s, longer than the longest particle life, so those in flight at Stop
  // have run out.
  for (int i = 0; i < 40; ++i) world.Frame(kFrame);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, APausedGameFreezesTheBurst) {
  ParticleBurst& ps = MakeBurst();
  ps.gravity = 0;
  world.Frame(kFrame);
  const Vec3 before = ps.Particles().front().position;
  world.SetTimeScale(0);
  for (int i = 0; i < 60; ++i) world.Frame(kFrame);
  EXPECT_EQ(ps.ParticleCount(), 12);
  EXPECT_EQ(ps.Particles().front().position, before);
}

TEST_F(ParticleSystemTest, DeactivatingEndsTheEffectReactivatingPlaysItAgainAndCopiesKeepTheSettings) {
  RegisterRenderTypes();
  ParticleBurst& ps = MakeBurst();
  ps.burstCount = 7;
  ps.lifetime = 0.25f;
  ps.startColor = {0.1f, 0.2f, 0.3f, 1};
  world.Frame(kFrame);
  ASSERT_EQ(ps.ParticleCount(), 7);
  ps.GetSceneObject().SetActive(false);
  EXPECT_EQ(ps.ParticleCount(), 0) << "a deactivated effect ends";
  ps.GetSceneObject().SetActive(true);
  world.Frame(kFrame);
  EXPECT_EQ(ps.ParticleCount(), 7) << "and bursts anew when taken out again";

  SceneObject* copy = world.Copy(ps.GetSceneObject());
  auto* copied = copy->GetComponent<ParticleBurst>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->Lifetime(), 0.25f);
  EXPECT_EQ(copied->startColor, ps.startColor);
  world.Frame(kFrame);
  EXPECT_EQ(copied->ParticleCount(), 7);
}

TEST_F(ParticleSystemTest, EffectsLeaveTheGameRandomSequenceAlone) {
  Random::Seed(99);
  const float expected = Random::Value();
  Random::Seed(99);
  ParticleBurst& ps = MakeBurst();
  ps.burstCount = 50;
  world.Frame(kFrame);
  // Had the fifty particles drawn from Random, this would be a later number of the seeded
  // sequence.
  EXPECT_EQ(Random::Value(), expected);
}

}  // namespace
}  // namespace grel
