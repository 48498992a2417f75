#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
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

// A back end that only counts what is played, for the length of one test.
struct SilentSound {
  SilentAudioBackend* silent;
  SilentSound() {
    auto backend = std::make_unique<SilentAudioBackend>();
    silent = backend.get();
    Audio::SetBackend(std::move(backend));
  }
  ~SilentSound() { Audio::SetBackend(nullptr); }
};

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
  Vec2 releaseAt{-1, -1};  // when set: one Moved frame at `to`, then released here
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
      {"a swipe that moved is read up to its last movement, not its release point",
       {600, 360}, {700, 360}, true, false, 1, 2, 1, {700, 600}},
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
    if (c.releaseAt.x >= 0)
      s.Press(c.from.x, c.from.y).Wait().Move(c.to.x, c.to.y).Wait().Release(c.releaseAt.x, c.releaseAt.y);
    else if (c.from == c.to) s.Tap(c.from.x, c.from.y);
    else if (c.moveFrames == 0) s.Press(c.from.x, c.from.y).Wait().Move(c.to.x, c.to.y).Release(c.to.x, c.to.y);
    else s.Swipe(c.from, c.to, c.moveFrames);
    b.Run(40);
    EXPECT_EQ(p->StandCell(), b.Cell(c.x, c.z)) << c.name;
  }
}

TEST_F(PlayerTest, ADiagonalSwipeWhoseTwoSharesAreEqualCountsAsVertical) {
  // No camera: the screen axes themselves (+z up, -x left), so a 45-degree swipe has two dot
  // products of exactly equal magnitude.
  ScriptedInput script;
  InputSystem input{&script};
  Board b;
  b.world.AddSystem(&input);
  for (int z = 0; z <= 2; ++z) b.AddRow(0, 2, z);
  auto* p = b.AddCharacter<GrelPlayerController>(1, 1, "Player");
  p->activate = true;
  b.Run(1);
  script.Swipe({600, 300}, {700, 400}, 2);
  b.Run(40);
  EXPECT_EQ(p->StandCell(), b.Cell(1, 2)) << "one cell along +z, none along x";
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

TEST_F(PlayerTest, ASwipeReleasedMidStepIsTakenOnlyWhenTheStepEndsWithinTouchDragTime) {
  struct Case {
    double stepEndsAfterRelease;  // seconds
    bool taken;
  };
  const Case cases[] = {{0.2, true}, {0.3, false}};
  const double dt = 1.0 / 60;
  // A discrete walker on (1, 1) whose tap has just started a step to (1, 0).
  auto startStep = [&](InputBoard& ib) {
    auto* p = ib.board.AddCharacter<GrelPlayerController>(1, 1, "Player");
    p->activate = true;
    p->movementStyle = GrelCharacterController::MovementStyle::DISCRETE_WALK;
    ib.board.Run(1, dt);
    ib.script.Tap(640, 360);
    ib.board.Run(2, dt);
    return p;
  };
  int stepFrames = 0;  // frames after the one the step starts in, up to the one it ends in
  {
    InputBoard ib;
    auto* p = startStep(ib);
    ASSERT_FALSE(p->idle);
    while (!p->idle && stepFrames < 600) {
      ib.board.Run(1, dt);
      ++stepFrames;
    }
    ASSERT_TRUE(p->idle);
  }
  for (const auto& c : cases) {
    InputBoard ib;
    auto* p = startStep(ib);
    const int releaseBeforeEnd = int(std::lround(c.stepEndsAfterRelease / dt));
    // A swipe towards +x: pressed, moved one frame later, released the frame after that.
    ASSERT_GE(stepFrames - releaseBeforeEnd - 3, 0);
    ib.script.Wait(stepFrames - releaseBeforeEnd - 3).Swipe({640, 400}, {640, 300}, 1);
    ib.board.Run(90, dt);
    EXPECT_EQ(p->StandCell(), c.taken ? ib.board.Cell(2, 0) : ib.board.Cell(1, 0)) << c.stepEndsAfterRelease;
  }
}

TEST_F(PlayerTest, AfterAWalkingStepTheLoopedWalkSoundGoesOnUntilTheNextStep) {
  SilentSound sound;
  SilentAudioBackend* silent = sound.silent;
  InputBoard ib;
  auto* p = ib.board.AddCharacter<GrelPlayerController>(1, 2, "Player");
  p->activate = true;
  p->movementStyle = GrelCharacterController::MovementStyle::DISCRETE_WALK;
  auto* source = p->GetSceneObject().AddComponent<AudioSource>();
  p->myAudioSource = Ref<AudioSource>(source);
  p->walkSound = std::make_shared<AudioClip>("walk", std::vector<float>(AudioClip::kSampleRate / 10, 0.1f));
  ib.board.Run(1);
  ib.script.Tap(640, 360);
  ib.board.Run(60);
  silent->Advance(1.0);
  ASSERT_EQ(p->StandCell(), ib.board.Cell(1, 1));
  EXPECT_TRUE(source->IsPlaying()) << "nothing stops it while the player stands";
  EXPECT_EQ(silent->PlayCount(), 1);
  ib.script.Tap(640, 360);
  ib.board.Run(60);
  ASSERT_EQ(p->StandCell(), ib.board.Cell(1, 0));
  EXPECT_EQ(silent->PlayCount(), 2) << "the next step starts it again";
  EXPECT_EQ(silent->StopCount(), 1) << "cutting off the one still playing";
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
      int warnings = 0;
      for (const LogEntry& e : Log::Captured())
        warnings += e.level == LogLevel::Warning &&
                    e.text == "You need the GrelManager object in your scene to trigger the next level function!";
      EXPECT_EQ(warnings, 1);
    }
  }
}

}  // namespace
}  // namespace grel
