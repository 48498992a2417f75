// The goal's arrow finds a goal that comes onto the board, and lets go of one that leaves it.
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "support/GameWorld.h"
#include "support/DungeonCamera.h"
#include "tiles/GoalPointer.h"
#include "tileworld/Tags.h"

namespace grel {
namespace {

class GoalPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::AddDungeonCamera(g.world);
    SceneObject* canvasObject = g.world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    SceneObject* pointerTemplate = TemplateStore::Load("Templates/Interface/GoalPointer");
    ASSERT_NE(pointerTemplate, nullptr);
    pointer = g.world.Copy(*pointerTemplate, &canvasObject->GetTransform())->GetComponent<GoalPointer>();
    ASSERT_NE(pointer, nullptr);
  }
  // A goal far off the screen's right edge, where the arrow must point at it.
  SceneObject* Goal(const char* name, float z) {
    SceneObject* goal = g.world.CreateObject(name);
    goal->SetTag(tags::kGoal);
    goal->GetTransform().SetPosition({6, 0, z});
    return goal;
  }
  int FramesOfInterval() const { return int(pointer->searchInterval * 60.0f + 0.5f) + 1; }

  test::GameWorld g;
  GoalPointer* pointer = nullptr;
};

TEST_F(GoalPointerTest, AGoalLaidLaterIsFoundWithinTheIntervalAndOneThatGoesIsLetGoAtOnce) {
  g.Run(FramesOfInterval());
  EXPECT_FALSE(pointer->Showing()) << "no goal, no arrow";

  SceneObject* near = Goal("Near", 60);
  g.Run(FramesOfInterval());
  EXPECT_TRUE(pointer->Showing()) << "the goal laid after the start is pointed at";

  // No more searches on the interval: only losing the near goal can send the arrow to the far one.
  pointer->searchInterval = 1000;
  Goal("Far", -80);
  near->SetActive(false);
  g.Run(1);
  ASSERT_TRUE(pointer->Showing());
  EXPECT_LT(std::cos(pointer->Heading() * math::kDeg2Rad), 0.0f) << "now to the left, " << pointer->Heading();

  for (SceneObject* goal : g.world.FindAllWithTag(tags::kGoal)) g.world.Destroy(goal);
  g.Run(2);
  EXPECT_FALSE(pointer->Showing()) << "the last goal gone";
}

}  // namespace
}  // namespace grel
