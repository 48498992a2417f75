/*
 * Builds roads in a headless game world and checks which pieces are laid, in what order and where.
 * Small templates made from text stand in for the pieces of Level and LevelMaker, while the
 * RoadPlan tests use the game's own road kit and read its tracks afterwards. The results are read
 * from the world's root objects, from the component fields and from the captured log, which is
 * cleared before a test so that old messages cannot satisfy a check. The last tests feed
 * RoadPlan's text reader bad, oversized and round-trip roads and compare the reported position and
 * reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "support/GameWorld.h"
#include "traingame/AIcontrol.h"
#include "traingame/EndLevel.h"
#include "traingame/Level.h"
#include "traingame/LevelMaker.h"
#include "traingame/RoadPlan.h"
#include "traingame/TrainMover.h"

namespace grel {
namespace {

// A piece `length` long along its own z, named `name`, that joins the next at its first child
// (Level) and at its second (LevelMaker), a little apart so the tests tell them apart.
std::string PieceText(const std::string& name, float length) {
  // The two joints differ by one unit, so a wrong child shows up in the positions: pieces of
  // length 10 follow each other at 10 when joined at Next and at 11 when joined at Exit.
  return "object:\n  name: " + name + "\n  children:\n    - {name: Next, position: [0, 0, " + std::to_string(length) +
         "]}\n    - {name: Exit, position: [0, 0, " + std::to_string(length + 1) + "]}\n";
}

class RoadBuildersTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearCapture(); }
  SceneObject* Template(const std::string& text) {
    // "test" is the source name that the reader puts in front of its error positions, as in
    // test:7:11.
    SceneObject* t = SceneFile::BuildTemplate(text, "test");
    EXPECT_NE(t, nullptr) << text;
    return t;
  }
  // The pieces laid, by name, in the order they were laid, with where each sits.
  std::vector<std::pair<std::string, Vec3>> Laid(const std::set<std::string>& names) const {
    std::vector<std::pair<std::string, Vec3>> out;
    // Laid pieces are roots of the world, so the builder object and other roots are dropped by
    // name. The checks on order rely on RootObjects giving the roots in the order they were
    // created.
    for (SceneObject* root : game.world.RootObjects())
      if (names.count(root->Name())) out.emplace_back(root->Name(), root->GetTransform().Position());
    return out;
  }
  // A Level with one template in each slot, every one named differently, so that a test can tell
  // from the name which slot an operation used. The yaw turns the builder object itself.
  Level* Builder(float yaw = 0) {
    SceneObject* go = game.world.CreateObject("Builder");
    go->GetTransform().SetEuler({0, yaw, 0});
    auto* level = go->AddComponent<Level>();
    for (const char* name : {"Road", "One", "Two", "Three", "Four", "Five"})
      level->Tracks.emplace_back(Template(PieceText(name, 10)));
    // The start block has no children and sits at z = 5, an offset that the expected positions of
    // the pieces after it carry along.
    level->StartBlock = Ref<SceneObject>(Template("object: {name: Start, position: [0, 0, 5]}"));
    level->EndTrack = Ref<SceneObject>(Template(PieceText("End", 30)));
    return level;
  }
  test::GameWorld game;
};

TEST_F(RoadBuildersTest, LevelJoinsEachPieceAtTheFirstChildOfTheOneBefore) {
  Level* level = Builder();
  // The operations are called by their registered names, so a method missing from the registry
  // fails here too.
  for (const char* op : {"StartRoad", "blank", "Crusher", "Roller", "Water", "Rotator", "Laser", "FinishLine"})
    ASSERT_TRUE(TypeRegistry::Invoke(*level, op)) << op;
  const auto laid = Laid({"Start", "Road", "One", "Two", "Three", "Four", "Five", "End"});
  const char* order[] = {"Start", "Road", "One", "Two", "Three", "Four", "Five", "End"};
  ASSERT_EQ(laid.size(), 8u);
  for (std::size_t i = 0; i < laid.size(); ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(laid[i].first, order[i]);
    // The first piece shares the start block's place, and from there each joint adds 10: Start and
    // Road at 5, One at 15, Two at 25, up to End at 65.
    EXPECT_NEAR(laid[i].second.z, i == 0 ? 5 : 5 + 10 * float(i - 1), 1e-4) << "each slot laid by its own operation";
  }
}

// At a yaw of 90 degrees a piece's own z axis points along world x, so a joint 10 ahead moves the
// next piece from (0, 5) to (10, 5) in x and z.
TEST_F(RoadBuildersTest, LevelTurnsThePiecesLikeItsOwnObjectButNotTheStartBlock) {
  Level* level = Builder(90);
  level->StartRoad();
  level->blank();
  level->blank();
  const auto laid = Laid({"Start", "Road"});
  ASSERT_EQ(laid.size(), 3u);
  EXPECT_NEAR(laid[2].second.x, 10, 1e-3) << "the second piece follows the first one's turn";
  EXPECT_NEAR(laid[2].second.z, 5, 1e-3);
  SceneObject* start = game.world.FindByName("Start");
  EXPECT_NEAR(math::ToEuler(start->GetTransform().Rotation()).y, 0, 1e-3);
}

TEST_F(RoadBuildersTest, LevelNeedsItsStartFirstAndAnAttachPointOnEveryPiece) {
  Level* level = Builder();
  // No StartRoad has run yet, so there is no joint to lay from: the call must log an error and
  // leave the world without a piece.
  level->blank();
  EXPECT_TRUE(Log::Contains("StartRoad must come before", LogLevel::Error));
  EXPECT_TRUE(Laid({"Road"}).empty());
  // Slot 1 is the one Crusher lays. The template put there has no children, hence no joint for the
  // piece after it.
  level->Tracks[1] = Ref<SceneObject>(Template("object: {name: Bare}"));
  level->StartRoad();
  level->Crusher();
  EXPECT_TRUE(Log::Contains("has no attach point", LogLevel::Error));
  // The road is now broken off, and later operations must lay nothing rather than fall back to an
  // earlier joint.
  level->blank();
  EXPECT_TRUE(Laid({"Road"}).empty()) << "nothing joined to a piece without an end";
}

TEST_F(RoadBuildersTest, LevelMakerLaysThreeToEightRandomPiecesAndOneFinish) {
  std::set<int> counts;
  // Sixty seeds are enough for each of the six possible lengths to turn up, which the last check
  // needs. The seed is set before the frame that lays the road, so a failing one can be run again
  // from its trace.
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    Random::Seed(seed);
    SceneObject* go = game.world.CreateObject("Maker");
    SceneObject* line = game.world.CreateObject("Line", &go->GetTransform());
    auto* maker = go->AddComponent<LevelMaker>();
    maker->StartLine = Ref<Transform>(&line->GetTransform());
    for (const char* name : {"A", "B", "C"}) maker->Tracks.emplace_back(Template(PieceText(name, 10)));
    maker->EndTrack = Ref<SceneObject>(Template(PieceText("End", 30)));
    game.Run(1);
    const auto& pieces = maker->Pieces();
    // Pieces() holds the finish as well, so the shortest road has 3 random pieces and 1 finish,
    // and the count noted below leaves the finish out.
    ASSERT_GE(pieces.size(), 4u);
    counts.insert(int(pieces.size()) - 1);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      ASSERT_TRUE(pieces[i]);
      // Both directions are checked at once: the last piece is the finish, and no earlier one is.
      EXPECT_EQ(pieces[i]->Name() == "End", i + 1 == pieces.size());
      EXPECT_NEAR(pieces[i]->GetTransform().Position().z, 11 * float(i), 1e-3) << "joined at the second child";
    }
    // The maker and its road are cleared away before the next seed, so that roads do not pile up
    // in the one world this test shares.
    for (SceneObject* root : game.world.RootObjects()) game.world.Destroy(root);
    game.Run(1);
  }
  // Comparing the whole set shows that both ends of the range are reached and that nothing falls
  // outside it.
  EXPECT_EQ(counts, (std::set<int>{3, 4, 5, 6, 7, 8}));
}

// Counts its calls, so that a test can tell one call from none or two.
class Receiver : public Behaviour {
 public:
  int calls = 0;
  void Arrived() { ++calls; }
};

TEST_F(RoadBuildersTest, EndLevelCallsTheNamedMethodOfItsTargetAndNothingWithoutOne) {
  // EndLevel is given the method as text, so it has to be known to the registry under that name
  // before NextLevel runs.
  TypeRegistry::Register<Receiver>("RoadTestReceiver").Method("Arrived", &Receiver::Arrived);
  SceneObject* target = game.world.CreateObject("Target");
  auto* receiver = target->AddComponent(TypeRegistry::Find("RoadTestReceiver")->create());
  auto* end = game.world.CreateObject("End")->AddComponent<EndLevel>();
  end->nextLevelFunctionName = "Arrived";
  // The target is still unset here, so this call must do nothing. The second one, with the target
  // set, brings the count to exactly 1.
  end->NextLevel();
  end->nextLevelTargetObject = Ref<SceneObject>(target);
  end->NextLevel();
  EXPECT_EQ(static_cast<Receiver*>(receiver)->calls, 1);
  // The target is there, but its type has no method of this name: that ends in a warning and not
  // in a call.
  end->nextLevelFunctionName = "Departed";
  end->NextLevel();
  EXPECT_TRUE(Log::Contains("has no method \"Departed\"", LogLevel::Warning));
}

// ---------------------------------------------------------------- a layout's road

std::string PlanText(const std::string& road, const std::string& extra = "") {
  return "object:\n  name: Plan\n  template: Templates/Race/RoadKit\n  components:\n    - type: RoadPlan\n" + extra +
         "      road:\n" + road;
}

TEST_F(RoadBuildersTest, APlanLaysItsRoadAndGivesEachTrackItsTimetable) {
  SceneObject* plan = Template(PlanText(
      "        - road\n"
      "        - {piece: double, trains: [{speed: 21, carriages: 6, every: 9.5, arrive: 2}, {from: left}]}\n"
      "        - junction\n",
      "      rivalSpeedBonus: 3\n"));
  ASSERT_NE(plan, nullptr);
  SceneObject* copy = game.world.Copy(*plan);
  // The rival is placed under the plan's copy. Its own draw is 20 to 26, so with the bonus of 3
  // its speed must end up between 23 and 29.
  SceneObject* rival = game.world.Copy(*TemplateStore::Load("Templates/Race/Cars/Rival"), &copy->GetTransform());
  game.Run(3);
  std::vector<std::string> names;
  for (SceneObject* root : game.world.RootObjects()) names.push_back(root->Name());
  const std::vector<std::string> road{"Start", "Road", "DoubleCrossing", "Junction", "Finish"};
  std::vector<std::string> laid;
  // Other roots are filtered out without changing the order. The plan lists three steps, and the
  // start and finish are expected around them.
  for (const std::string& n : names)
    if (std::find(road.begin(), road.end(), n) != road.end()) laid.push_back(n);
  EXPECT_EQ(laid, road);
  SceneObject* twin = game.world.FindByName("DoubleCrossing");
  ASSERT_NE(twin, nullptr);
  // Timetables go to the tracks in the order they are written: the first sets four fields, the
  // second only the side its train comes from.
  auto tracks = twin->FindAllInChildren<TrainMover>(true);
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0]->speed, 21);
  EXPECT_EQ(tracks[0]->carriages, 6);
  EXPECT_EQ(tracks[0]->every, 9.5f);
  EXPECT_EQ(tracks[0]->arrive, 2);
  EXPECT_TRUE(tracks[1]->fromLeft) << "given";
  EXPECT_EQ(tracks[1]->speed, 16) << "left as the piece has it";
  auto* ai = rival->GetComponent<AIcontrol>();
  EXPECT_GE(ai->speed, 23);
  EXPECT_LE(ai->speed, 29) << "its own draw, 3 faster";
}

// This mistake shows when the road is laid and not when it is read, since the text alone is well
// formed. The one track takes the first timetable, speed 20, and the second is dropped.
TEST_F(RoadBuildersTest, MoreTimetablesThanTracksAreReportedAndLeftOut) {
  SceneObject* plan = Template(PlanText("        - {piece: crossing, trains: [{speed: 20}, {speed: 30}]}\n"));
  ASSERT_NE(plan, nullptr);
  game.world.Copy(*plan);
  game.Run(1);
  EXPECT_TRUE(Log::Contains("piece 1 has 1 tracks but 2 timetables", LogLevel::Error));
  EXPECT_EQ(game.world.FindComponent<TrainMover>()->speed, 20);
}

struct BadPlan {
  const char* name;
  const char* road;
  const char* error;  // where and why, as the log has it
};
// The position points at the offending part: the key for an unknown key, the value for a bad
// value, as in column 50 for the 9 of `carriages: 9`, and the opening brace where `piece:` is
// missing. Rows without a position check the reason alone.
const BadPlan kBadPlans[] = {
    {"UnknownPiece", "        - roundabout\n", "test:7:11: unknown value \"roundabout\""},
    {"UnknownKey", "        - {piece: crossing, lights: on}\n", "test:7:29: unknown road piece key \"lights\""},
    {"NoPiece", "        - {trains: []}\n", "test:7:11: a road piece needs `piece:`"},
    {"TooManyCarriages", "        - {piece: crossing, trains: [{carriages: 9}]}\n", "test:7:50: expected 1 to 8 carriages"},
    {"NoCarriage", "        - {piece: crossing, trains: [{carriages: 0}]}\n", "expected 1 to 8 carriages"},
    {"StandingTrain", "        - {piece: crossing, trains: [{speed: 0}]}\n", "expected a speed above zero"},
    {"NegativeEvery", "        - {piece: crossing, trains: [{every: -3}]}\n", "expected a number of seconds above zero"},
    {"NoSide", "        - {piece: crossing, trains: [{from: above}]}\n", "expected left or right, found \"above\""},
    {"TimetableKey", "        - {piece: crossing, trains: [{colour: red}]}\n", "unknown timetable key \"colour\""},
    {"TrainsNotAList", "        - {piece: crossing, trains: 3}\n", "expected a list"},
    {"NotANumber", "        - {piece: crossing, trains: [{arrive: soon}]}\n", "expected a number of seconds"},
    {"PieceAsList", "        - [crossing]\n", "expected a piece name or {piece, trains}"},
};

TEST_F(RoadBuildersTest, ABadRoadIsRefusedWithItsLineAndReason) {
  for (const BadPlan& bad : kBadPlans) {
    SCOPED_TRACE(bad.name);
    // Several rows share a reason, so a message left from the row before could make this one pass.
    Log::ClearCapture();
    // The reader is called directly because Template() would itself fail the test on the null that
    // is wanted here.
    EXPECT_EQ(SceneFile::BuildTemplate(PlanText(bad.road), "test"), nullptr);
    EXPECT_TRUE(Log::Contains(bad.error, LogLevel::Error)) << (Log::Captured().empty() ? "" : Log::Captured().back().text);
  }
}

// A road of `pieces` crossings, the last with `trains` timetables; the road starts on line 7.
std::string LongRoad(std::size_t pieces, std::size_t trains) {
  std::string road;
  for (std::size_t i = 1; i < pieces; ++i) road += "        - crossing\n";
  // The last piece is written in block form to give each timetable a line of its own, so the
  // reported line tells which entry was refused.
  road += "        - piece: crossing\n          trains:\n";
  for (std::size_t i = 0; i < trains; ++i) road += "            - {speed: 20}\n";
  return PlanText(road);
}

TEST_F(RoadBuildersTest, ARoadAndAPiecesTimetablesAreBoundedAndTheFirstOneTooManyIsNamed) {
  // The lengths follow the constants, but the expected messages spell out 100 and 8, so changing a
  // limit means changing those texts too.
  const std::size_t pieces = kMaxRoadPieces, trains = RoadStep::kMaxTrains;
  struct Case {
    const char* name;
    std::size_t pieces, trains;
    const char* error;  // null: it loads
  } const cases[] = {
      {"TheLongestRoad", pieces, 1, nullptr},
      {"TheMostTimetables", 1, trains, nullptr},
      // Piece 101 is on line 7 + 100; the ninth timetable on line 9 + 8.
      {"OnePieceTooMany", pieces + 1, 1, "test:107:11: more than 100 pieces in one road (this is entry 101)"},
      {"FarTooManyPieces", 200000, 0, "test:107:11: more than 100 pieces in one road"},
      {"OneTimetableTooMany", 1, trains + 1, "test:17:15: more than 8 timetables on one piece (this is entry 9)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCapture();
    SceneObject* plan = SceneFile::BuildTemplate(LongRoad(c.pieces, c.trains), "test");
    if (c.error) {
      EXPECT_EQ(plan, nullptr);
      EXPECT_TRUE(Log::Contains(c.error, LogLevel::Error)) << (Log::Captured().empty() ? "" : Log::Captured().back().text);
      continue;
    }
    ASSERT_NE(plan, nullptr);
    // At the limit itself nothing may be cut off: the road and the last piece's timetables must
    // come back in full.
    const auto& road = plan->GetComponent<RoadPlan>()->road;
    ASSERT_EQ(road.size(), c.pieces);
    EXPECT_EQ(road.back().trains.size(), c.trains);
  }
}

// The two roads are compared as parsed steps and not as text, so the writer may choose another
// layout. One entry is a bare name and the other sets all five timetable keys, including a
// negative `arrive`, which is allowed.
TEST_F(RoadBuildersTest, ARoadWritesBackAsItWasRead) {
  SceneObject* plan = Template(PlanText(
      "        - bridge\n        - {piece: junction, trains: [{speed: 30, carriages: 8, every: 6, arrive: -1, from: right}]}\n"));
  ASSERT_NE(plan, nullptr);
  const std::string written = SceneFile::WriteTemplate(*plan);
  SceneObject* again = Template(written);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetComponent<RoadPlan>()->road, plan->GetComponent<RoadPlan>()->road);
}

}  // namespace
}  // namespace grel
