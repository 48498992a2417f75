// A window dragged to another shape, or a phone turned, in the middle of a level or a floor: in
// the same frame the camera is fitted as it would have been had the board been laid on that
// screen from the start, in both directions between landscape and portrait.
#include <gtest/gtest.h>

#include <string>

#include "modes/Game3.h"
#include "patterns/BoardManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

struct Size {
  int width, height;
};

void SetScreen(Size s) {
  Screen::SetSize(s.width, s.height);
  Input::SetScreenSize(s.width, s.height);
}

// What a fit leaves: where the camera goes at either end of the board, and whether it follows.
struct Fit {
  Vec3 start{0.0f}, end{0.0f}, camera{0.0f};
  bool follows = false;
};

void ExpectSameFit(const Fit& refitted, const Fit& fresh, const std::string& what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(refitted.start[i], fresh.start[i], 1e-3f) << what << ": the start's camera, axis " << i;
    EXPECT_NEAR(refitted.end[i], fresh.end[i], 1e-3f) << what << ": the far end's camera, axis " << i;
    EXPECT_NEAR(refitted.camera[i], fresh.camera[i], 1e-3f) << what << ": the camera now, axis " << i;
  }
  EXPECT_EQ(refitted.follows, fresh.follows) << what;
}

// The level mode's board, laid on `first` and shown on `then` for one frame.
Fit LevelFit(Size first, Size then) {
  test::ShellWorld shell;
  SetScreen(first);
  World& world = shell.game.world;
  EXPECT_TRUE(world.LoadSceneNow("Game2"));
  shell.game.Run(2);
  shell.TapOn("StartButton", 70);
  SetScreen(then);
  shell.game.Run(1);
  auto* board = world.FindByName("BoardManager")->GetComponent<BoardManager>();
  Fit fit{board->cameraXMaxPosition, board->cameraXMinPosition, Camera::PrimaryOf(world)->GetTransform().Position(),
          board->boardOverflow};
  EXPECT_TRUE(board->activeCharacter) << "a board is laid";
  SetScreen({1280, 720});
  return fit;
}

// The floor mode's first floor, laid on `first` and shown on `then` for one frame.
Fit FloorFit(Size first, Size then) {
  test::ShellWorld shell;
  SetScreen(first);
  World& world = shell.game.world;
  EXPECT_TRUE(world.LoadSceneNow("Game3"));
  shell.game.Run(240);
  SetScreen(then);
  shell.game.Run(1);
  Game3* mode = world.FindComponent<Game3>();
  Fit fit{mode->MinCameraPosition(), mode->MaxCameraPosition(), Camera::PrimaryOf(world)->GetTransform().Position(),
          mode->FloorOverflowsCameraBounds()};
  SetScreen({1280, 720});
  return fit;
}

TEST(ScreenResizeTest, TheLevelAndFloorCamerasFitANewScreenShapeInTheSameFrame) {
  const Size wide{1280, 720}, upright{1080, 2400}, ultrawide{3440, 1440};
  struct Case {
    Size from, to;
    const char* what;
  };
  for (const Case& c : {Case{wide, upright, "turned upright"}, Case{upright, ultrawide, "turned to an ultrawide"}}) {
    ExpectSameFit(LevelFit(c.from, c.to), LevelFit(c.to, c.to), std::string("level mode, ") + c.what);
    ExpectSameFit(FloorFit(c.from, c.to), FloorFit(c.to, c.to), std::string("floor mode, ") + c.what);
  }
  // The fit differs between the shapes, or the test would show nothing.
  const Fit a = LevelFit(wide, wide), b = LevelFit(upright, upright);
  EXPECT_GT(glm::length(a.start - b.start) + glm::length(a.end - b.end), 1e-2f);
}

}  // namespace
}  // namespace grel
