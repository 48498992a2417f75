/*
 * Tests buttons that light up and switch the tiles wired to them, and doors that sink open over
 * several frames. SwitchOn acts at once on the state, the material and the sound, while the door's
 * movement runs as a routine that needs frames, so the tests check the first directly and call Run
 * for the second. Switching a tile that is already on must change nothing, and disabling it must
 * bring back the starting state. The last test presses a button by letting a character land on it.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "support/TileBench.h"
#include "tiles/ButtonTile.h"
#include "tiles/Door.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/Tags.h"

namespace grel {
namespace {
using test::TileBench;

class SwitchesTest : public ::testing::Test {
 protected:
  // A button tile built as its template is: the model has no cell of its own; its "Button"
  // part is the ground cell (tag "ButtonTile") and carries the drawer that shows the state.
  ButtonTile* AddButton(int x, int z) {
    World& world = bench.board.world;
    SceneObject* tileObject = world.CreateObject("Button tile", &bench.board.frame->GetTransform());
    tileObject->GetTransform().SetLocalPosition({2.0f * x, 0, 2.0f * z});
    SceneObject* model = world.CreateObject("Model", &tileObject->GetTransform());
    SceneObject* part = world.CreateObject("Button", &model->GetTransform());
    part->SetTag(tags::kButtonTile);
    part->SetLayer(test::kGround);
    auto* box = part->AddComponent<BoxCollider>();
    // Centre -0.45 and height 1 put the top of the cell at 0.05.
    box->center = {0, -0.45f, 0};
    box->size = {2, 1, 2};
    part->AddComponent<GroundCollider>();
    part->AddComponent<MeshDrawer>()->material = off;
    auto* tile = tileObject->AddComponent<ButtonTile>();
    tile->onMaterial = on;
    tile->offMaterial = off;
    tile->Initialize();
    bench.AddAudio(*tile, "button");
    tile->Initialize();
    return tile;
  }
  Door* AddDoor(int x, int z) {
    Door* door = bench.board.AddCell<Door>(x, z);
    SceneObject* part = bench.AddPart(*door, "Door");
    // The raised height is set before Initialize, and it is the one a disabled door is expected to
    // return to.
    part->GetTransform().SetLocalPosition({0, 2, 0});
    bench.AddAudio(*door, "door");
    door->Initialize();
    return door;
  }
  static MeshDrawer* DrawerOf(const ButtonTile& b) { return b.ButtonPart()->GetSceneObject().GetComponent<MeshDrawer>(); }
  void Run(int frames) { bench.board.Run(frames, TileBench::kFrame); }

  TileBench bench;
  std::shared_ptr<Material> on = Material::Named("ButtonOn"), off = Material::Named("ButtonOff");
};

TEST_F(SwitchesTest, AButtonLightsUpOnceAndSwitchesItsTilesInOrderOnce) {
  ButtonTile* button = AddButton(0, 0);
  Door* first = AddDoor(1, 0);
  Door* second = AddDoor(2, 0);
  button->switchConnectedTiles = {Ref<Transform>(&first->GetTransform()), Ref<Transform>(&second->GetTransform())};
  Run(1);
  ASSERT_TRUE(on && off);
  EXPECT_EQ(DrawerOf(*button)->material, off);

  button->SwitchOn();
  EXPECT_TRUE(button->SwitchedOn());
  EXPECT_EQ(DrawerOf(*button)->material, on);
  EXPECT_TRUE(first->DoorOpened());
  EXPECT_TRUE(second->DoorOpened());
  EXPECT_EQ(bench.Played("button"), 1);
  EXPECT_EQ(bench.Played("door"), 2);

  const int routines = first->RunningRoutineCount() + second->RunningRoutineCount();
  button->SwitchOn();
  EXPECT_EQ(bench.Played("button"), 1) << "a pressed button does nothing";
  EXPECT_EQ(first->RunningRoutineCount() + second->RunningRoutineCount(), routines);
}

TEST_F(SwitchesTest, AButtonWiredToNothingOnlyLightsAndOneWithoutItsPartDoesNothing) {
  ButtonTile* button = AddButton(0, 0);
  button->SwitchOn();
  EXPECT_EQ(DrawerOf(*button)->material, on);

  // This cell gets no child named "Button", so the search for the part fails. The log is cleared
  // just before the frame runs, so the expected error has to come from that frame.
  ButtonTile* bare = bench.board.AddCell<ButtonTile>(1, 0);
  Log::ClearCapture();
  Run(1);
  EXPECT_TRUE(Log::Contains("has no \"Button\" part", LogLevel::Error));
  bare->SwitchOn();
  EXPECT_FALSE(bare->SwitchedOn());
}

TEST_F(SwitchesTest, ButtonsWiredInAChainPressEachOtherAndATileReachedTwiceSwitchesOnce) {
  ButtonTile* a = AddButton(0, 0);
  ButtonTile* b = AddButton(1, 0);
  Door* door = AddDoor(2, 0);
  // The wiring is a loop: a reaches b, b reaches the door and then a again, and a's own list
  // reaches the door a second time. A button has to count as switched on before it goes through
  // its list, or a and b would press each other without end.
  a->switchConnectedTiles = {Ref<Transform>(&b->GetTransform()), Ref<Transform>(&door->GetTransform())};
  b->switchConnectedTiles = {Ref<Transform>(&door->GetTransform()), Ref<Transform>(&a->GetTransform())};
  Run(1);
  a->SwitchOn();
  EXPECT_TRUE(b->SwitchedOn());
  EXPECT_EQ(DrawerOf(*b)->material, on);
  EXPECT_EQ(bench.Played("door"), 1) << "one opening for the door reached twice";
  EXPECT_EQ(door->RunningRoutineCount(), 1);
}

TEST_F(SwitchesTest, ADoorOpensOnceAndEndsExactlyAtItsLowerHeight) {
  Door* door = AddDoor(0, 0);
  Run(1);
  Transform* part = door->DoorPart();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->LocalPosition(), Vec3(0, 2, 0)) << "where the template put it";
  door->SwitchOn();
  door->SwitchOn();
  EXPECT_EQ(door->RunningRoutineCount(), 1) << "a second switch starts no second opening";
  // Each frame takes a sixth of the way left; the last 0.1 units are snapped.
  Run(1);
  // The opening has taken two steps by the end of this first frame: 2 * 25 / 36 = 1.389.
  EXPECT_NEAR(part->LocalPosition().y, 2.0f * (5.0f / 6) * (5.0f / 6), 1e-4f);
  int frames = 1;
  // After n frames the height is 2 * (5/6)^(n+1), which is 0.108 at n = 15 and 0.090 at n = 16, so
  // the loop ends at 16, within the tolerance of one. The limit of 60 ends it if the door hangs.
  while (part->LocalPosition().y > 0.1f && frames < 60) {
    Run(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 17, 1) << "a sixth of the rest each frame: 2 units to 0.1 in 17 frames";
  EXPECT_GT(part->LocalPosition().y, 0.0f) << "eased, not yet snapped";
  Run(1);
  EXPECT_EQ(part->LocalPosition(), Vec3(0, 0, 0)) << "then the last 0.1 units at once, exactly";
  EXPECT_EQ(door->RunningRoutineCount(), 0);
}

TEST_F(SwitchesTest, DisablingResetsButtonsAndDoorsEvenMidOpening) {
  ButtonTile* button = AddButton(0, 0);
  Door* door = AddDoor(1, 0);
  button->switchConnectedTiles = {Ref<Transform>(&door->GetTransform())};
  Run(1);
  button->SwitchOn();
  Run(3);
  Transform* part = door->DoorPart();
  // Three frames make four steps, 2 * (5/6)^4 = 0.96, so the door is well under way but not yet
  // down.
  ASSERT_LT(part->LocalPosition().y, 1.5f);

  struct Case {
    const char* how;
    bool wholeObject;
  };
  for (const Case& c : {Case{"its object deactivated", true}, Case{"the component disabled", false}}) {
    SCOPED_TRACE(c.how);
    // In the first pass both tiles are already on and these calls change nothing, so the door is
    // caught in mid-opening. By the second pass it has been fully lowered at the end of the first,
    // so that reset starts from height 0.
    button->SwitchOn();
    door->SwitchOn();
    Run(2);
    if (c.wholeObject) {
      door->GetSceneObject().SetActive(false);
      button->GetSceneObject().SetActive(false);
    } else {
      door->SetEnabled(false);
      button->SetEnabled(false);
    }
    EXPECT_FALSE(door->DoorOpened());
    EXPECT_EQ(part->LocalPosition(), Vec3(0, 2, 0));
    EXPECT_FALSE(button->SwitchedOn());
    EXPECT_EQ(DrawerOf(*button)->material, off);
    Run(5);
    EXPECT_EQ(part->LocalPosition(), Vec3(0, 2, 0)) << "the opening ended with the disabling";
    if (c.wholeObject) {
      door->GetSceneObject().SetActive(true);
      button->GetSceneObject().SetActive(true);
    } else {
      door->SetEnabled(true);
      button->SetEnabled(true);
    }
    button->SwitchOn();
    EXPECT_TRUE(door->DoorOpened()) << "ready to open again";
    Run(40);
    EXPECT_EQ(part->LocalPosition(), Vec3(0, 0, 0));
  }
}

TEST_F(SwitchesTest, ACharacterComingToRestOnAButtonPressesItAndAgainDoesNothing) {
  bench.board.AddRow(0, 0, 0);
  ButtonTile* button = AddButton(1, 0);
  Door* door = AddDoor(2, 0);
  button->switchConnectedTiles = {Ref<Transform>(&door->GetTransform())};
  auto* hero = bench.board.AddCharacter(0, 0);
  Run(1);
  hero->Step(1, 0);
  Run(30);
  // The ground cell sits on the "Button" part and not on the tile's own object, so the collider is
  // looked up there.
  ASSERT_EQ(hero->StandCell(), button->ButtonPart()->GetSceneObject().GetComponent<GroundCollider>());
  EXPECT_TRUE(button->SwitchedOn());
  EXPECT_TRUE(door->DoorOpened());
  hero->Step(-1, 0);
  Run(30);
  hero->Step(1, 0);
  Run(30);
  ASSERT_EQ(hero->StandCell(), button->ButtonPart()->GetSceneObject().GetComponent<GroundCollider>());
  EXPECT_EQ(bench.Played("button"), 1) << "pressed once, though landed on twice";
}

}  // namespace
}  // namespace grel
