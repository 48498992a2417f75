#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/Board.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {
namespace {
using test::Board;

// The dungeon camera: world +z to screen right, world -x to screen top.
void AddDungeonCamera(World& world) {
  SceneObject* cam = world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({14, 20, 2});
  cam->GetTransform().SetEuler({55, -90, 0});
  cam->AddComponent<Camera>();
}

// A 3 x 3 board under the dungeon camera, with scripted input.
struct InputBoard {
  ScriptedInput script;
  InputSystem input{&script};  // outlives the board's world, which calls it while tearing down
  Board board;
  InputBoard() {
    board.world.AddSystem(&input);
    for (int z = 0; z <= 2; ++z) board.AddRow(0, 2, z);
    AddDungeonCamera(board.world);
  }
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTileWorldTypes();
    GrelManager::instance.Reset();
    GrelCharacterController::flipHorizontalInput = false;
    GrelCharacterController::flipVerticalInput = false;
    Screen::SetSize(1280, 720);
    Input::SetScreenSize(1280, 720);
  }
  void TearDown() override {
    GrelCharacterController::flipHorizontalInput = false;
    GrelCharacterController::flipVerticalInput = false;
  }
};

struct GestureCase {
  const char* name;
  Vec2 from, to;
  bool tapToMove, flip;
  int x, z;         // the cell the player ends on, from (1, 1)
  int moveFrames = 3;  // 0: all of the movement arrives in the release frame
};

TEST_F(PlayerTest, TapsAndSwipesBecomeGridSteps) {
  const GestureCase cases[] = {
      {"tap", {640, 360}, {640, 360}, true, false, 1, 0},
      {"short drag is a tap", {640, 360}, {650, 360}, true, false, 1, 0},
      // 2.5 % of 720 pixels is 18: "not more than" the shortest swipe is still a tap.
      {"a drag of exactly the shortest swipe is a tap", {640, 360}, {658, 360}, true, false, 1, 0},
      {"a drag just past the shortest swipe is a swipe", {640, 360}, {659, 360}, true, false, 1, 2},
      {"swipe right is +z", {600, 360}, {700, 360}, true, false, 1, 2},
      {"a flick that moves only in its release frame", {600, 360}, {720, 360}, true, false, 1, 2, 0},
      {"swipe left is -z", {700, 360}, {600, 360}, true, false, 1, 0},
      {"swipe up is -x", {640, 300}, {640, 400}, true, false, 0, 1},
      {"swipe down is +x", {640, 400}, {640, 300}, true, false, 2, 1},
      {"no tap: a still touch is a swipe down the board", {640, 360}, {640, 360}, false, false, 1, 0},
      {"flipped swipe up", {640, 300}, {640, 400}, true, true, 2, 1},
      {"flipped swipe right", {600, 360}, {700, 360}, true, true, 1, 0},
      {"flipped tap", {640, 360}, {640, 360}, true, true, 1, 0},
  };
  for (const auto& c : cases) {
    InputBoard ib;
    Board& b = ib.board;
    ScriptedInput& s = ib.script;
    GrelCharacterController::flipHorizontalInput = c.flip;
    GrelCharacterController::flipVerticalInput = c.flip;
    auto* p = b.AddCharacter<GrelPlayerController>(1, 1, "Player");
    p->activate = true;
    p->tapToMove = c.tapToMove;
    b.Run(1);
    if (c.from == c.to) s.Tap(c.from.x, c.from.y);
    else if (c.moveFrames == 0) s.Press(c.from.x, c.from.y).Wait().Move(c.to.x, c.to.y).Release(c.to.x, c.to.y);
    else s.Swipe(c.from, c.to, c.moveFrames);
    b.Run(40);
    EXPECT_EQ(p->StandCell(), b.Cell(c.x, c.z)) << c.name;
  }
}

TEST_F(PlayerTest, TheShortestSwipeIsAShareOfTheScreenHeight) {
  Screen::SetSize(1920, 1080);
  InputBoard ib;
  auto* p = ib.board.AddCharacter<GrelPlayerController>(1, 1, "Player");
  ib.board.Run(1);
  EXPECT_FLOAT_EQ(p->DragDistance(), 27.0f);
  // Screen vectors follow the camera: +z runs to the right, -x to the top.
  EXPECT_GT(p->VerticalVector().x, 0.9f);
  EXPECT_GT(p->HorizontalVector().y, 0.9f);
}

TEST_F(PlayerTest, AReleasedSwipeWaitsBrieflyForTheStepInProgress) {
  struct Case {
    int waitFrames;  // frames of 0.05 s between the first step's start and the swipe's press
    bool taken;
  };
  // The first step lasts 0.8 s (16 frames). A swipe pressed 10 frames in is released about
  // 0.15 s before the step ends and is carried out; one pressed at once is released 0.65 s
  // before, long past touchDragTime, and is dropped.
  const Case cases[] = {{10, true}, {0, false}};
  for (const auto& c : cases) {
    InputBoard ib;
    Board& b = ib.board;
    ScriptedInput& s = ib.script;
    auto* p = b.AddCharacter<GrelPlayerController>(1, 1, "Player");
    p->activate = true;
    p->moveTime = 0.8f;
    p->movementStyle = GrelCharacterController::MovementStyle::DISCRETE_WALK;
    b.Run(1, 0.05);
    s.Tap(640, 360);  // the first step: to (1, 0)
    b.Run(2, 0.05);
    ASSERT_FALSE(p->idle);
    s.Wait(c.waitFrames).Swipe({640, 400}, {640, 300}, 1);  // towards +x
    b.Run(60, 0.05);
    EXPECT_EQ(p->StandCell(), c.taken ? b.Cell(2, 0) : b.Cell(1, 0)) << "pressed after " << c.waitFrames;
  }
}

TEST_F(PlayerTest, TheGoalEndsTheLevelOnceWithOrWithoutTheEventHub) {
  for (bool withManager : {true, false}) {
    Board b;
    b.AddRow(0, 1, 0);
    b.AddCell(2, 0, "Goal");
    GrelManager::instance.Reset();
    int ends = 0;
    if (withManager) {
      auto* m = b.world.CreateObject("GrelManager")->AddComponent<GrelManager>();
      m->nextLevelEvents.AddListener([&] { ++ends; });
    }
    auto* p = b.AddCharacter<GrelPlayerController>(1, 0, "Player");
    p->activate = true;
    b.Run(1);
    Log::ClearCapture();
    // Put it onto the goal cell: the controller looks at its cell each frame.
    p->GetTransform().SetPosition(b.CellWorld(2, 0) + Vec3(0, 1, 0));
    b.Cell(1, 0)->occupied = false;
    p->setFirstParent = true;
    p->CheckGround();
    b.Run(5);
    EXPECT_FALSE(p->activate);
    if (withManager) {
      EXPECT_EQ(ends, 1);
      EXPECT_TRUE(Log::Contains("Go to next level"));
    } else {
      EXPECT_TRUE(Log::Contains("You need the GrelManager object in your scene to trigger the next level function!",
                                LogLevel::Warning));
    }
  }
}

}  // namespace
}  // namespace grel
