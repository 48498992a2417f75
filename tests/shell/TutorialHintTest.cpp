// The first-run lesson: shown on a mode's first start until the player's character first moves,
// and never again after that, also after a restart of the program.
#include <gtest/gtest.h>

#include <string>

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

// The lesson counts a move of at least `movedDistance` over the board (x and z), measured from
// where the character stood when the lesson found it: exactly that far is learnt, a hair short
// is not, whichever way it goes and whatever distance the scene names.
TEST(TutorialHintTest, TheLessonIsLearntAtExactlyTheDistanceItNames) {
  struct Case {
    const char* what;
    const char* distance;  // the scene's `movedDistance`, or empty for the default
    Vec3 to;               // from a start at (1, 0, -4)
    bool learnt;
  };
  const Case cases[] = {
      {"just short, along x", "", {1.499f, 0, -4}, false},
      {"exactly, along x", "", {1.5f, 0, -4}, true},
      {"just over, along z", "", {1, 0, -4.501f}, true},
      {"just short, along z", "", {1, 0, -3.501f}, false},
      {"just short, diagonally", "", {1.3535f, 0, -3.6465f}, false},  // 0.49992 away
      {"just over, diagonally", "", {1.3536f, 0, -3.6464f}, true},   // 0.50006 away
      {"short of a longer distance", "1.5", {2.499f, 0, -4}, false},
      {"exactly a longer distance", "1.5", {1, 0, -2.5f}, true},
      {"high up, short over the board", "", {1.499f, 9, -4}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ShellWorld shell;
    World& world = shell.game.world;
    std::string scene = kScene;
    if (*c.distance) {
      const std::string key = "key: TutorialSeen.Test";
      scene.replace(scene.find(key), key.size(), key + ", movedDistance: " + c.distance);
    }
    ASSERT_TRUE(SceneFile::BuildScene(world, scene, "tutorial scene"));
    SceneObject* hero = world.FindByName("Hero");
    hero->GetTransform().SetPosition({1, 0, -4});
    shell.game.Run(2);
    ASSERT_TRUE(LessonShown(world));
    hero->GetTransform().SetPosition(c.to);
    shell.game.Run(2);
    EXPECT_EQ(LessonShown(world), !c.learnt);
    EXPECT_EQ(TutorialHint::Seen("TutorialSeen.Test"), c.learnt);
  }
}

}  // namespace
}  // namespace grel
