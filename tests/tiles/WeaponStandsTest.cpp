/*
 * Checks the turning stand and the two tiles that carry a weapon on it, a chopping block and a
 * shooter. The fixture puts stand, stand part and weapon part together under one tile, and the
 * tests step the world at 60 frames a second, watching inPosition to tell rest from turn. With the
 * phase used here the stand rests for 2 s and turns a quarter in 0.3 s, and the weapons act at set
 * moments of that rest. Many expected frame counts have a tolerance, because frame times are
 * summed in floating point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/data/TemplateStore.h"
#include "support/TileBench.h"
#include "tiles/ChoppingBlock.h"
#include "tiles/Shooter.h"
#include "tiles/WeaponStand.h"
#include "tileworld/Bullet.h"

namespace grel {
namespace {
using test::TileBench;
using Dir = WeaponStand::Direction;

class WeaponStandsTest : public ::testing::Test {
 protected:
  // A tile of kind T with a stand on its object; the model holds the stand part `standName`
  // (with a child `weaponName`) and a sound source.
  template <class T>
  T* AddTile(std::vector<Dir> cycle, const char* standName, const char* weaponName, const char* sound) {
    T* tile = bench.board.AddCell<T>(0, 0);
    stand = tile->GetSceneObject().template AddComponent<WeaponStand>();
    stand->standCycle = std::move(cycle);
    standPart = bench.AddPart(*tile, standName);
    standPart->GetTransform().SetLocalEuler({-90, 0, 0});  // as in the templates: its local z is up
    // The weapon hangs under the stand part and so turns with it, which leaves its own local
    // rotation free for the axe's swing.
    weaponPart = bench.AddPart(*tile, weaponName, standPart);
    bench.AddAudio(*tile, sound);
    tile->Initialize();
    return tile;
  }
  ChoppingBlock* AddBlock(std::vector<Dir> cycle) {
    return AddTile<ChoppingBlock>(std::move(cycle), "AxeStand", "AxeHandle", "chop");
  }
  Shooter* AddShooter(std::vector<Dir> cycle) {
    Shooter* tile = AddTile<Shooter>(std::move(cycle), "Shooter_Stand", "Shooter_Barrel", "");
    // Like the game's bolt, it sounds each time it is fired.
    SceneObject* bolt = TemplateStore::NewObject("Bolt");
    bolt->AddComponent<Bullet>();
    auto* sound = bolt->AddComponent<AudioSource>();
    sound->clip = TileBench::Clip("shot");
    sound->playOnCreate = true;
    tile->bullet = Ref<Transform>(&bolt->GetTransform());
    return tile;
  }
  // The way the stand faces: its local +x, in the tile's frame.
  Vec3 Facing() const { return standPart->GetTransform().LocalRotation() * Vec3(1, 0, 0); }
  // A turn of +90 about y takes +x to -z, so FRONT, RIGHT, BACK and LEFT follow one another by
  // positive quarter turns. Facing can be compared with these level vectors because the stand's
  // tip about x does not move its x axis.
  static Vec3 FacingOf(Dir d) {
    switch (d) {
      case Dir::FRONT: return {1, 0, 0};
      case Dir::RIGHT: return {0, 0, -1};
      case Dir::BACK: return {-1, 0, 0};
      case Dir::LEFT: return {0, 0, 1};
    }
    return {};
  }
  // Runs until the stand has come to rest again after a turn; returns the frames it turned.
  int RunUntilRest(int limit = 600) {
    // Resting frames before the turn are passed over, so this may be called while the stand still
    // rests. The frame in which it comes to rest is run but not counted.
    int turning = 0;
    for (int i = 0; i < limit; ++i) {
      Run(1);
      if (!stand->inPosition) ++turning;
      else if (turning > 0) return turning;
    }
    // A function that returns a value cannot use the fatal ASSERT macros, so the failure is noted
    // and the caller goes on with the count so far.
    ADD_FAILURE() << "the stand never turned and came to rest";
    return turning;
  }
  void Run(int frames) { bench.board.Run(frames, TileBench::kFrame); }
  static void ExpectFacing(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-4f) << got.x << ", " << got.y << ", " << got.z;
  }

  TileBench bench;
  WeaponStand* stand = nullptr;
  SceneObject* standPart = nullptr;
  SceneObject* weaponPart = nullptr;
};

TEST_F(WeaponStandsTest, EachTurnTakesTheAngleBetweenTwoDirectionsInItsSense) {
  struct Case {
    const char* name;
    std::vector<Dir> cycle;
    bool clockwise;
    float angle;
  };
  // Clockwise angles are positive even when that is the long way round: RIGHT to FRONT is 270, not
  // -90. A counter-clockwise stand steps backwards through its cycle, so from the first entry it
  // goes to the last: FRONT to LEFT is -90.
  const Case cases[] = {
      {"clockwise a quarter", {Dir::FRONT, Dir::RIGHT}, true, 90},
      {"clockwise half way", {Dir::FRONT, Dir::BACK}, true, 180},
      {"clockwise three quarters", {Dir::RIGHT, Dir::FRONT}, true, 270},
      {"clockwise from LEFT to FRONT", {Dir::LEFT, Dir::FRONT}, true, 90},
      {"counter-clockwise FRONT to LEFT", {Dir::FRONT, Dir::RIGHT, Dir::BACK, Dir::LEFT}, false, -90},
      {"counter-clockwise RIGHT to LEFT", {Dir::RIGHT, Dir::LEFT}, false, -180},
      {"the same direction", {Dir::BACK, Dir::BACK}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChoppingBlock* tile = AddBlock(c.cycle);
    stand->rotateClockwise = c.clockwise;
    Run(1);
    ExpectFacing(Facing(), FacingOf(c.cycle[0]));
    stand->RotateStand();
    EXPECT_FLOAT_EQ(stand->RotateByYAngle(), c.angle);
    EXPECT_FALSE(stand->inPosition);
    const int frames = RunUntilRest();
    // rotationTime (0.3 s) per quarter turn, and a turn of no angle lasts one frame.
    EXPECT_NEAR(frames, std::max(1.0f, 18 * std::fabs(c.angle) / 90), 1.0f);
    const Dir next = c.clockwise ? c.cycle[1] : c.cycle.back();
    ExpectFacing(Facing(), FacingOf(next));
    EXPECT_NEAR(standPart->GetTransform().Euler().x, 270.0f, 1e-2f) << "the stand stays tipped -90 about x";
    bench.board.world.Destroy(&tile->GetSceneObject());
    Run(1);
  }
}

TEST_F(WeaponStandsTest, AFourDirectionCycleRestsAPhaseInEachAndWrapsWithAQuarterTurn) {
  AddBlock({Dir::FRONT, Dir::RIGHT, Dir::BACK, Dir::LEFT});
  Run(1);
  for (Dir d : {Dir::RIGHT, Dir::BACK, Dir::LEFT, Dir::FRONT, Dir::RIGHT}) {
    SCOPED_TRACE(int(d));
    int rest = 0;
    while (stand->inPosition && rest < 500) {
      Run(1);
      ++rest;
    }
    EXPECT_NEAR(rest, 120, 1) << "a 2 s rest";
    EXPECT_FLOAT_EQ(stand->RotateByYAngle(), 90.0f) << "LEFT to FRONT is a quarter turn too";
    // The loop above has already run the first frame of the turn, so this count can come out one
    // short; the tolerance allows for that.
    EXPECT_NEAR(RunUntilRest(), 18, 1);
    ExpectFacing(Facing(), FacingOf(d));
  }
}

TEST_F(WeaponStandsTest, AFrontAndBackCycleTurnsHalfRoundClockwiseEveryTime) {
  AddBlock({Dir::FRONT, Dir::BACK});
  Run(1);
  for (Dir d : {Dir::BACK, Dir::FRONT, Dir::BACK, Dir::FRONT}) {
    SCOPED_TRACE(int(d));
    const int turning = RunUntilRest();
    EXPECT_FLOAT_EQ(stand->RotateByYAngle(), 180.0f);
    EXPECT_NEAR(turning, 2 * 18, 1) << "two rotation times";
    ExpectFacing(Facing(), FacingOf(d));
  }
}

TEST_F(WeaponStandsTest, BackAndForthRunsThroughTheCycleAndTurnsRoundAtItsEnds) {
  AddBlock({Dir::FRONT, Dir::RIGHT, Dir::BACK});
  stand->rotateInSingleDirection = false;
  Run(1);
  const Dir visits[] = {Dir::RIGHT, Dir::BACK, Dir::RIGHT, Dir::FRONT, Dir::RIGHT, Dir::BACK, Dir::RIGHT};
  const float angles[] = {90, 90, -90, -90, 90, 90, -90};
  // From FRONT two turns of 90 reach BACK, the end of the cycle; the sense then flips and two
  // turns of -90 lead back to FRONT, where it flips again. Seven turns take in both ends and meet
  // BACK twice.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    stand->RotateStand();
    EXPECT_FLOAT_EQ(stand->RotateByYAngle(), angles[i]);
    RunUntilRest();
    ExpectFacing(Facing(), FacingOf(visits[i]));
  }
}

TEST_F(WeaponStandsTest, AOneDirectionStandLeavesItsRestForOneFramePerPhaseAndNeverTurns) {
  for (const std::vector<Dir>& cycle : {std::vector<Dir>{Dir::BACK}, std::vector<Dir>{}}) {
    SCOPED_TRACE(cycle.size());
    ChoppingBlock* tile = AddBlock(cycle);
    // A yaw of 10 matches none of the four directions, so a stand that is turned to its first
    // direction can be told from one that is left alone.
    standPart->GetTransform().SetLocalEuler({0, 10, 0});
    tile->InspectorUpdate();
    const Quat start = standPart->GetTransform().LocalRotation();
    if (cycle.empty()) {
      // A quaternion and its negative are the same rotation, so the absolute value of the dot
      // product is compared with 1.
      EXPECT_NEAR(std::fabs(glm::dot(start, math::FromEuler({0, 10, 0}))), 1.0f, 1e-6f)
          << "an empty cycle is not turned to a first direction";
    }
    std::vector<int> away;
    // Rounds of 121 or 122 frames put the departures near frames 121, 242 and 363; a fourth would
    // come well after frame 370.
    for (int frame = 1; frame <= 370; ++frame) {
      Run(1);
      if (!stand->inPosition) away.push_back(frame);
    }
    // One frame out, then a fresh rest of 2 s (120 frames, give or take the rounding of their sum).
    ASSERT_EQ(away.size(), 3u);
    EXPECT_EQ(away[0], 121);
    for (std::size_t i = 1; i < away.size(); ++i) EXPECT_NEAR(away[i] - away[i - 1], 121.5, 0.5);
    EXPECT_NEAR(std::fabs(glm::dot(standPart->GetTransform().LocalRotation(), start)), 1.0f, 1e-6f);
    bench.board.world.Destroy(&tile->GetSceneObject());
    Run(1);
  }
}

TEST_F(WeaponStandsTest, OnlyThePhaseSetsTheTurnTime) {
  SceneObject* proto = TemplateStore::NewObject("Stand");
  auto* settings = proto->AddComponent<WeaponStand>();
  settings->phaseTime = 4;
  settings->rotationTime = 9;
  // The 9 does not survive in the copy: the turn time is worked out from the phase, here 4 * 0.3 *
  // 0.5 = 0.6 s. A phase of 2 s gives the 0.3 s that the other tests count on.
  auto* copy = bench.board.world.Copy(*proto)->GetComponent<WeaponStand>();
  EXPECT_FLOAT_EQ(copy->rotationTime, 4 * 0.3f * 0.5f);
}

TEST_F(WeaponStandsTest, AChoppingBlockChopsOncePerRestAndTheAxeRestsUpUntilTheNextTurn) {
  struct Case {
    const char* name;
    std::vector<Dir> cycle;
  };
  for (const Case& c : {Case{"fixed", {Dir::FRONT}}, Case{"turning", {Dir::FRONT, Dir::RIGHT, Dir::BACK, Dir::LEFT}}}) {
    SCOPED_TRACE(c.name);
    ChoppingBlock* tile = AddBlock(c.cycle);
    Transform& handle = weaponPart->GetTransform();
    EXPECT_NEAR(std::fabs(glm::dot(handle.LocalRotation(), math::Identity())), 1.0f, 1e-6f) << "starts up";
    std::vector<int> downAt, upAt;
    bool wasDown = false;
    // Played goes on counting through the whole test, so the second case has to subtract what the
    // first one played.
    const int chopsBefore = bench.Played("chop");
    for (int frame = 1; frame <= 60 * 9; ++frame) {
      Run(1);
      // Each change of axeDown is filed under its frame. The axe starts up, so the first change is
      // a fall, and upAt[i] is the rise that follows downAt[i].
      if (tile->axeDown != wasDown) (tile->axeDown ? downAt : upAt).push_back(frame);
      wasDown = tile->axeDown;
    }
    // Fixed: rests of 2 s; turning: rests of 2 s between quarter turns of 0.3 s.
    const int period = c.cycle.size() > 1 ? 120 + 18 : 121;
    ASSERT_GE(downAt.size(), 3u);
    ASSERT_GE(upAt.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(downAt[i] - downAt[0], int(i) * period, 3) << "one chop per rest";
      EXPECT_NEAR(upAt[i] - downAt[i], 0.68 * 60, 2) << "down 0.66 s into the rest, up at 1.34 s";
    }
    EXPECT_NEAR(downAt[0], 0.66 * 60, 2);
    EXPECT_EQ(bench.Played("chop") - chopsBefore, int(downAt.size())) << "the chop sound with each fall only";
    // Down is a quarter turn of the handle about its pivot, reached in half a rotation time.
    bench.board.world.Destroy(&tile->GetSceneObject());
    Run(1);
  }
}

TEST_F(WeaponStandsTest, TheAxeSwingsAQuarterTurnInHalfARotationTime) {
  ChoppingBlock* tile = AddBlock({Dir::FRONT});
  Transform& handle = weaponPart->GetTransform();
  int frame = 0;
  while (!tile->axeDown && frame < 200) {
    Run(1);
    ++frame;
  }
  ASSERT_TRUE(tile->axeDown);
  Run(9);  // 0.15 s
  EXPECT_NEAR(std::fabs(glm::dot(handle.LocalRotation(), math::FromEuler({0, 90, 0}))), 1.0f, 1e-5f);
}

TEST_F(WeaponStandsTest, AnAxeThatStartsDownRisesWithoutChoppingFirst) {
  ChoppingBlock* tile = AddBlock({Dir::FRONT});
  tile->axeDown = true;
  // AddBlock has already initialised the tile with the axe up, so it is initialised again to take
  // in the new flag and lay the handle down at 90 about y.
  tile->Initialize();
  EXPECT_NEAR(std::fabs(glm::dot(weaponPart->GetTransform().LocalRotation(), math::FromEuler({0, 90, 0}))), 1.0f,
              1e-6f);
  Run(1);
  EXPECT_FLOAT_EQ(stand->currentTimeInPosition, 1.0f + float(TileBench::kFrame)) << "half a phase in";
  int upAt = 0, downAt = 0;
  // The rise is due 1.34 - 1 = 0.34 s after the start. The chop has to wait for the 60 frames left
  // of this rest, 1 frame out of it and 0.66 s of the next, about 101 frames in all.
  for (int frame = 1; frame <= 240 && !downAt; ++frame) {
    Run(1);
    if (!upAt && !tile->axeDown) upAt = frame;
    if (upAt && tile->axeDown) downAt = frame;
  }
  EXPECT_NEAR(upAt, 0.34 * 60, 2) << "up at 0.67 of the first rest, which is half over";
  EXPECT_NEAR(downAt, 60 + 1 + 0.66 * 60, 3) << "the first chop comes in the next rest";
  EXPECT_EQ(bench.Played("chop"), 1);
}

TEST_F(WeaponStandsTest, AShooterFiresHalfWayThroughEachRest) {
  struct Case {
    bool halfPhase;
    std::vector<double> seconds;
  };
  for (const Case& c : {Case{false, {1, 3, 5}}, Case{true, {2, 4, 6}}}) {
    SCOPED_TRACE(c.halfPhase ? "half a phase late" : "on the phase");
    Shooter* tile = AddShooter({Dir::FRONT});
    tile->halfPhase = c.halfPhase;
    std::vector<double> shots;
    int played = bench.Played("shot");
    // These 6.5 s hold three shots in either case: a fourth would come at about 7 s or 8 s.
    for (int frame = 1; frame <= 60 * 6 + 30; ++frame) {
      Run(1);
      if (bench.Played("shot") != played) shots.push_back(frame * TileBench::kFrame);
      played = bench.Played("shot");
    }
    ASSERT_EQ(shots.size(), c.seconds.size());
    // "About": each rest is two seconds plus the frame out of it, and the sums round.
    EXPECT_NEAR(shots[0], c.seconds[0], 0.08);
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 2.0, 0.06) << i;
    bench.board.world.Destroy(&tile->GetSceneObject());
    Run(1);
  }
}

TEST_F(WeaponStandsTest, AShotLeavesTheBarrelHeadingThewayTheStandFacesAndCarriesTheShootersRange) {
  Shooter* tile = AddShooter({Dir::RIGHT});
  tile->bulletDistance = 3;
  tile->bulletMinSpeed = 6;
  // The template's barrel: out in front of the stand and upright in its own frame.
  weaponPart->GetTransform().SetLocalPosition({0.9f, 0, 1});
  weaponPart->GetTransform().SetLocalEuler({90, 0, 0});
  // The tile is moved off the origin so that a shot placed in the tile's frame instead of the
  // world's would miss the barrel.
  tile->GetTransform().SetPosition({10, 0, 4});
  Run(1);
  tile->Fire();
  ASSERT_EQ(bench.pool->myPool["Bolt"].size(), 1u);
  Transform* shot = bench.pool->myPool["Bolt"][0].Get();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Parent(), &tile->GetTransform());
  EXPECT_NEAR(glm::length(shot->Position() - weaponPart->GetTransform().Position()), 0.0f, 1e-4f);
  ExpectFacing(shot->Forward(), FacingOf(Dir::RIGHT));
  auto* bullet = shot->GetSceneObject().GetComponent<Bullet>();
  EXPECT_FLOAT_EQ(bullet->maxDistanceInTiles, 3);
  EXPECT_FLOAT_EQ(bullet->moveSpeed, 6);
  EXPECT_FALSE(tile->fireBullet);
  // A range of 3 tiles of 2 units at 6 units a second lasts 1 s, or 60 frames; the two extra
  // frames let the bullet find its range used up and go back.
  Run(62);
  EXPECT_FALSE(shot->GetSceneObject().ActiveInTree()) << "spent after 6 units in 1 s, back in the pool";
  tile->Fire();
  EXPECT_EQ(bench.pool->myPool["Bolt"].size(), 1u) << "the next shot reuses it";
}

TEST_F(WeaponStandsTest, AShooterWithoutABulletOrPoolWarnsOncePerRest) {
  Shooter* tile = AddShooter({Dir::FRONT});
  tile->bullet.Reset();
  Log::ClearCapture();
  // This span takes in the firing moment at 1 s and stops short of the next one at about 3 s.
  bench.board.RunSeconds(1.5);
  int warnings = 0;
  for (const LogEntry& e : Log::Captured()) warnings += e.text.find("cannot fire") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace grel
