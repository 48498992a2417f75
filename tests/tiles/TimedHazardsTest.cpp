/*
 * Runs spike tiles, fire tiles, the clip registry and a warning lamp in a small simulated world
 * and checks them frame by frame. A tile stands in cell (0, 0), gets its start state and named
 * part, and is initialised; the tests then advance the world by frames of 1/60 s and read the
 * part's position or active flag, the sounds played and the log. The results hinge on exact frame
 * counts. Tests that build several tiles destroy each one and run a frame before they add the next
 * to the same cell.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "support/TileBench.h"
#include "tiles/AudioClipRepo.h"
#include "tiles/FireTile.h"
#include "tiles/HazardWarning.h"
#include "platform/core/Motion.h"
#include "tiles/ITimedHazard.h"
#include "tiles/Spikes.h"

namespace grel {
namespace {
using test::TileBench;

// part and audio point into the tile added last, and AddFire leaves audio as it was. After
// destroying its tile, a test must add another before it uses them again.
class TimedHazardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A repo that finds another one registered removes itself, so the shared registration is
    // cleared before this fixture's repo is made.
    AudioClipRepo::instance.Reset();
    repo = bench.board.world.CreateObject("Sounds")->AddComponent<AudioClipRepo>();
    repo->spikeUp = TileBench::Clip("spikeUp");
    repo->spikeDown = TileBench::Clip("spikeDown");
  }
  // A spike tile whose model has a "Spikes" part and an "AudioSource", parts assigned.
  Spikes* AddSpikes(bool startUp) {
    Spikes* tile = bench.board.AddCell<Spikes>(0, 0);
    // The flag goes in before Initialize, which places the part at the height that fits the flag.
    tile->spikeUp = startUp;
    part = bench.AddPart(*tile, "Spikes");
    audio = bench.AddAudio(*tile);
    tile->Initialize();
    return tile;
  }
  FireTile* AddFire(bool startOn) {
    FireTile* tile = bench.board.AddCell<FireTile>(0, 0);
    tile->fireOn = startOn;
    part = bench.AddPart(*tile, "Fire");
    tile->Initialize();
    return tile;
  }
  void Run(int frames) { bench.board.Run(frames, TileBench::kFrame); }

  TileBench bench;
  AudioClipRepo* repo = nullptr;
  SceneObject* part = nullptr;
  AudioSource* audio = nullptr;
};

// The tile starts at frame 1 (time 1/60 s), so the first tick of a 2 s phase comes in frame 121.
constexpr int kFirstTick = 121;

TEST_F(TimedHazardsTest, SpikesShowTheirStartStateUntilTheFirstTickThenTurnWithTheirSound) {
  struct Case {
    bool startUp;
    float startY, endY;
    const char* sound;
  };
  for (const Case& c : {Case{true, 2, 0, "spikeDown"}, Case{false, 0, 2, "spikeUp"}}) {
    SCOPED_TRACE(c.startUp ? "starting raised" : "starting lowered");
    Spikes* tile = AddSpikes(c.startUp);
    EXPECT_EQ(part->GetTransform().LocalPosition(), Vec3(0, c.startY, 0)) << "shown as soon as parts are assigned";
    Run(kFirstTick - 1);
    EXPECT_EQ(part->GetTransform().LocalPosition(), Vec3(0, c.startY, 0)) << "kept for the whole first phase";
    EXPECT_EQ(tile->spikeUp, c.startUp);
    EXPECT_EQ(bench.Played(c.sound), 0);
    Run(1);
    EXPECT_EQ(tile->spikeUp, !c.startUp) << "the state turns as the movement starts";
    EXPECT_EQ(bench.Played(c.sound), 1);
    EXPECT_EQ(audio->clip, c.startUp ? repo->spikeDown : repo->spikeUp);
    // Fifteen frames after the tick's own are enough both ways: rising 2 units at 15 units a
    // second takes 8 frames, sinking at 10 units a second takes 12, or 13 with rounding.
    Run(15);
    EXPECT_EQ(part->GetTransform().LocalPosition(), Vec3(0, c.endY, 0)) << "and it ends exactly on its mark";
    bench.board.world.Destroy(&tile->GetSceneObject());
    Run(1);
  }
}

TEST_F(TimedHazardsTest, SpikesRiseAtTheirUpSpeedAndSinkAtTheirDownSpeed) {
  Spikes* tile = AddSpikes(false);
  Run(kFirstTick);
  // 15 units per second: 0.25 a frame, so 2 units take 8 frames (the tick's frame moves first).
  EXPECT_NEAR(part->GetTransform().LocalPosition().y, 0.25f, 1e-5f);
  Run(6);
  EXPECT_NEAR(part->GetTransform().LocalPosition().y, 1.75f, 1e-5f);
  Run(1);
  EXPECT_EQ(part->GetTransform().LocalPosition().y, 2.0f);
  // Frames 121 to 128 were spent on the rise, so 112 more end on frame 240, the last before the
  // second tick.
  Run(120 - 8);
  EXPECT_TRUE(tile->spikeUp);
  Run(1);
  EXPECT_NEAR(part->GetTransform().LocalPosition().y, 2.0f - 10.0f / 60, 1e-5f) << "10 units per second";
  Run(12);  // 12 frames of 1/6 unit, give or take rounding: one frame more lands it exactly
  EXPECT_EQ(part->GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(TimedHazardsTest, AnOffCentreSpikePartIsPutBackOnTheTilesAxis) {
  Spikes* tile = bench.board.AddCell<Spikes>(0, 0);
  tile->spikeDownY = -0.5f;
  part = bench.AddPart(*tile, "Spikes");
  part->GetTransform().SetLocalPosition({0.4f, 3, -0.3f});
  tile->Initialize();
  EXPECT_EQ(part->GetTransform().LocalPosition(), Vec3(0, -0.5f, 0));
}

TEST_F(TimedHazardsTest, TheLastPartOfEachNameWinsAndOthersAreIgnored) {
  Spikes* tile = bench.board.AddCell<Spikes>(0, 0);
  SceneObject* first = bench.AddPart(*tile, "Spikes");
  bench.AddPart(*tile, "Spike");  // not the name
  SceneObject* last = bench.AddPart(*tile, "Spikes");
  tile->Initialize();
  EXPECT_EQ(tile->SpikePart(), &last->GetTransform());
  EXPECT_NE(tile->SpikePart(), &first->GetTransform());
}

TEST_F(TimedHazardsTest, ASpikeTickIsSilentWithoutASourceARepoOrAClip) {
  enum What { kNoSource, kNoRepo, kEmptySlot };
  for (What what : {kNoSource, kNoRepo, kEmptySlot}) {
    SCOPED_TRACE(int(what));
    Spikes* tile = AddSpikes(false);
    if (what == kNoSource) {
      bench.board.world.Destroy(&audio->GetSceneObject());
      // The frame carries out the destruction, so the second Initialize works on a model without
      // the source; the Reset then makes sure that the tile refers to none.
      Run(1);
      tile->Initialize();
      tile->myAudio.Reset();
    }
    if (what == kNoRepo) bench.board.world.Destroy(&repo->GetSceneObject());
    if (what == kEmptySlot) repo->spikeUp.reset();
    const int before = bench.sounds->PlayCount();
    // The tick falls within these 131 frames and leaves at least the 8 that the rise needs.
    Run(kFirstTick + 10);
    EXPECT_TRUE(tile->spikeUp) << "it still rises";
    EXPECT_EQ(part->GetTransform().LocalPosition().y, 2.0f);
    EXPECT_EQ(bench.sounds->PlayCount(), before);
    bench.board.world.Destroy(&tile->GetSceneObject());
    if (what == kNoRepo) {
      repo = bench.board.world.CreateObject("Sounds")->AddComponent<AudioClipRepo>();
      repo->spikeUp = TileBench::Clip("spikeUp");
    }
    if (what == kEmptySlot) repo->spikeUp = TileBench::Clip("spikeUp");
    Run(1);
  }
}

TEST_F(TimedHazardsTest, ATickThatCannotPlayStillTurnsTheSpikesAndTakesItsClip) {
  enum Why { kTileInactive, kSourceSwitchedOff };
  for (Why why : {kTileInactive, kSourceSwitchedOff}) {
    SCOPED_TRACE(why == kTileInactive ? "the tile is inactive" : "its source is switched off");
    Spikes* tile = AddSpikes(false);
    // One frame runs first so that the tile starts its clock while still active; the 120 frames
    // further down then end on the tick's frame, 121.
    Run(1);
    if (why == kTileInactive) tile->GetSceneObject().SetActive(false);
    else audio->SetEnabled(false);
    Log::ClearCapture();
    const int before = bench.sounds->PlayCount();
    Run(kFirstTick - 1);
    EXPECT_TRUE(tile->spikeUp);
    EXPECT_EQ(audio->clip, repo->spikeUp) << "the tick gives the source its clip";
    EXPECT_EQ(bench.sounds->PlayCount(), before) << "but it cannot play it";
    // The inactive tile can run no movement: its spikes take their new state at once.
    const float risen = why == kTileInactive ? 2.0f : 0.25f;
    EXPECT_EQ(part->GetTransform().LocalPosition(), Vec3(0, risen, 0));
    EXPECT_FALSE(Log::Contains("Cannot start a routine", LogLevel::Error));
    bench.board.world.Destroy(&tile->GetSceneObject());
    Run(1);
  }
}

TEST_F(TimedHazardsTest, ASecondClipRepoRemovesItselfAndTheFirstStaysRegistered) {
  // A Ref turns false once its object is destroyed, so it can still be asked afterwards, where a
  // plain pointer would dangle.
  Ref<SceneObject> second(bench.board.world.CreateObject("More sounds"));
  second->AddComponent<AudioClipRepo>();
  Run(1);
  EXPECT_FALSE(second) << "destroyed at the end of its first frame";
  EXPECT_EQ(AudioClipRepo::instance.Get(), repo);
}

TEST_F(TimedHazardsTest, InitializingTwiceKeepsOneModelAndTheStartState) {
  Spikes* tile = AddSpikes(true);
  Transform* model = tile->myPrefab.Get();
  tile->Initialize();
  Run(1);  // the start-up step initialises once more
  EXPECT_EQ(tile->GetTransform().ChildCount(), 1);
  EXPECT_EQ(tile->myPrefab.Get(), model);
  EXPECT_EQ(part->GetTransform().LocalPosition(), Vec3(0, 2, 0));
  EXPECT_TRUE(tile->IsScheduled("SetSpikeState"));
  bench.board.world.Destroy(&tile->GetSceneObject());
  Run(1);

  // The same for a fire tile, whose flame the template left lit while its flag says out.
  for (bool startOn : {false, true}) {
    SCOPED_TRACE(startOn ? "lit" : "out");
    FireTile* fire = AddFire(startOn);
    Transform* fireModel = fire->myPrefab.Get();
    fire->Initialize();
    Run(1);
    EXPECT_EQ(fire->GetTransform().ChildCount(), 1);
    EXPECT_EQ(fire->myPrefab.Get(), fireModel);
    EXPECT_EQ(part->ActiveFlag(), startOn);
    EXPECT_TRUE(fire->IsScheduled("SetFireState"));
    bench.board.world.Destroy(&fire->GetSceneObject());
    Run(1);
  }
}

TEST_F(TimedHazardsTest, FireBurnsAndGoesOutOnItsPhase) {
  struct Case {
    bool startOn;
    float phase;
  };
  for (const Case& c : {Case{false, 2}, Case{true, 2}, Case{false, 0.5f}}) {
    SCOPED_TRACE(std::string(c.startOn ? "lit" : "out") + " with phase " + std::to_string(c.phase));
    FireTile* tile = AddFire(c.startOn);
    // Set after Initialize but before the first frame, in which the tile starts its clock, so the
    // first phase already has this length.
    tile->phaseTime = c.phase;
    EXPECT_EQ(part->ActiveFlag(), c.startOn);
    const int phaseFrames = int(c.phase * 60 + 0.5);
    Run(phaseFrames);
    EXPECT_EQ(part->ActiveFlag(), c.startOn) << "unchanged for the first phase";
    for (int tick = 1; tick <= 3; ++tick) {
      Run(1);
      EXPECT_EQ(part->ActiveFlag(), c.startOn != (tick % 2 == 1)) << "tick " << tick;
      EXPECT_EQ(tile->fireOn, part->ActiveFlag());
      // Together with the tick's own frame this makes one whole phase, so the next pass begins on
      // the next tick. At 30 frames a phase the ticks come in frames 31, 61 and 91.
      Run(phaseFrames - 1);
      EXPECT_EQ(part->ActiveFlag(), c.startOn != (tick % 2 == 1)) << "held until the next tick";
    }
    bench.board.world.Destroy(&tile->GetSceneObject());
    Run(1);
  }
}

TEST_F(TimedHazardsTest, TilesWithoutAPositivePhaseKeepTheirStateAndSaySo) {
  Spikes* spikes = AddSpikes(false);
  spikes->phaseTime = 0;
  Log::ClearCapture();
  Run(30);
  EXPECT_FALSE(spikes->spikeUp);
  EXPECT_FALSE(spikes->IsScheduled());
  EXPECT_TRUE(Log::Contains("no positive phaseTime", LogLevel::Warning));
}

TEST_F(TimedHazardsTest, ATileWithoutItsNamedPartReportsItAndStillKeepsTime) {
  Spikes* tile = bench.board.AddCell<Spikes>(0, 0);
  Log::ClearCapture();
  // The test does not call Initialize itself; the tile is initialised in its first frame and
  // reports the missing part there.
  Run(kFirstTick);
  EXPECT_TRUE(Log::Contains("has no \"Spikes\" part", LogLevel::Error));
  EXPECT_TRUE(tile->spikeUp);
}

// A hazard whose next strike a test sets.
class Countdown : public Behaviour, public ITimedHazard {
 public:
  float left = ITimedHazard::kNotSoon;
  float SecondsToStrike() const override { return left; }
};

TEST_F(TimedHazardsTest, AWarningLampBlinksBeforeTheStrikeAndStaysLitWhileDangerous) {
  SceneObject* tile = bench.board.world.CreateObject("Hazard");
  auto* hazard = tile->AddComponent<Countdown>();
  // The lamp hangs under the hazard's object and gets its hazard that way: moving it under another
  // object, further down, changes the clock it follows.
  SceneObject* lamp = bench.board.world.CreateObject("Lamp", &tile->GetTransform());
  auto* drawer = lamp->AddComponent<MeshDrawer>();
  auto* warning = lamp->AddComponent<HazardWarning>();
  warning->warnTime = 0.6f;
  warning->blinksPerSecond = 5;  // lit 0.1 s, dark 0.1 s
  warning->warnMaterial = Material::Named("WarnRed");
  warning->restMaterial = Material::Named("Metal");
  // If neither material were found, the comparison of materials below would hold whether the lamp
  // was lit or not.
  ASSERT_TRUE(warning->warnMaterial && warning->restMaterial);
  struct Case {
    float left;
    bool lit;
  };
  // Blinks are counted from the start of the warning: lit for 0.1 s, then dark for 0.1 s.
  const Case cases[] = {{ITimedHazard::kNotSoon, false}, {2.0f, false}, {0.61f, false}, {0.55f, true},
                        {0.45f, false}, {0.35f, true}, {0.15f, true}, {0.05f, false}, {0.0f, true}};
  // The age of the warning is 0.6 - left. At 0.45 it is 0.15 s, in the first dark tenth; at 0.35
  // it is 0.25 s, in the second lit one; at 0 the strike is on and the lamp is lit without regard
  // to the blinking.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    hazard->left = c.left;
    Run(1);
    EXPECT_EQ(warning->Lit(), c.lit);
    EXPECT_EQ(drawer->material, c.lit ? warning->warnMaterial : warning->restMaterial);
  }

  // Reduced motion: no more than three blinks a second, so the lamp stays lit for a sixth of one.
  Motion::SetReduced(true);
  // At 0.45 the warning is 0.15 s old, still within the lit 1/6 s; at 0.40 it is 0.2 s old and
  // dark; at 0.25 it is 0.35 s old, past 1/3 s, so the second blink has begun.
  for (const Case& c : {Case{0.55f, true}, Case{0.45f, true}, Case{0.40f, false}, Case{0.25f, true}}) {
    SCOPED_TRACE(c.left);
    hazard->left = c.left;
    Run(1);
    EXPECT_EQ(warning->Lit(), c.lit);
  }
  // The setting belongs to the whole program and not to this fixture, so it is put back; left on,
  // it would slow the blinking in tests that run later.
  Motion::SetReduced(false);

  // A pooled model goes on to another tile: its lamp follows that tile's clock.
  SceneObject* other = bench.board.world.CreateObject("Other hazard");
  other->AddComponent<Countdown>()->left = 0;
  // The old hazard is far from striking while the new one strikes now, so a lit lamp can come from
  // the new parent's clock alone.
  hazard->left = ITimedHazard::kNotSoon;
  lamp->GetTransform().SetParent(&other->GetTransform());
  Run(1);
  EXPECT_TRUE(warning->Lit());
}

}  // namespace
}  // namespace grel
