// The first-run lesson: shown on a mode's first start until the player's character first moves,
// and never again after that, also after a restart of the program.
#include <gtest/gtest.h>

#include "platform/data/PersistentStore.h"
#include "platform/data/SceneFile.h"
#include "shell/TutorialHint.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

constexpr const char* kScene = R"(
objects:
  - name: Main Camera
    tag: MainCamera
    components:
      - {type: Camera}
  - name: Hero
    tag: Player
  - name: Tutorial
    template: Templates/Shell/TutorialHint
    components:
      - {type: TutorialHint, key: TutorialSeen.Test}
)";

bool LessonShown(World& world) {
  SceneObject* lesson = world.FindByName("Tutorial");
  return lesson && lesson->ActiveInTree();
}

TEST(TutorialHintTest, TheLessonShowsUntilThePlayerMovesAndNeverAgain) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(SceneFile::BuildScene(world, kScene, "tutorial scene"));
  shell.game.Run(30);
  EXPECT_TRUE(LessonShown(world)) << "shown on the first start while the player stands still";
  SceneObject* hand = world.FindByName("Hand");
  ASSERT_NE(hand, nullptr);
  const float x = hand->GetTransform().LocalPosition().x;
  shell.game.Run(20);
  EXPECT_NE(hand->GetTransform().LocalPosition().x, x) << "the hand shows the swipe";

  world.FindByName("Hero")->GetTransform().SetPosition({0, 0, -2});
  shell.game.Run(2);
  EXPECT_FALSE(LessonShown(world));
  EXPECT_TRUE(TutorialHint::Seen("TutorialSeen.Test"));

  PersistentStore::Reload();  // as a new start of the program reads it
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  ASSERT_TRUE(SceneFile::BuildScene(world, kScene, "tutorial scene again"));
  shell.game.Run(2);
  EXPECT_FALSE(LessonShown(world)) << "never again once the player has moved";
}

TEST(TutorialHintTest, AStepTooSmallToBeAMoveLeavesTheLessonUp) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(SceneFile::BuildScene(world, kScene, "tutorial scene"));
  shell.game.Run(2);
  world.FindByName("Hero")->GetTransform().SetPosition({0, 3, 0.2f});  // a bob, a fall: not a hop
  shell.game.Run(2);
  EXPECT_TRUE(LessonShown(world));
  EXPECT_FALSE(TutorialHint::Seen("TutorialSeen.Test"));
}

}  // namespace
}  // namespace grel
