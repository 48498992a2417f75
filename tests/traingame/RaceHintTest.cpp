// The race's "Hold to drive" line goes once the player has held, and never covers the road
// ahead of the car, on any screen shape.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "traingame/GameManager.h"
#include "traingame/RaceHint.h"
#include "traingame/RaceWorld.h"

namespace grel {
namespace {

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

struct Shape {
  const char* name;
  int width, height;
  float homeY;  // where the scene's hint is put, in reference units up from the bottom
};
void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

class RaceHintTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    Screen::SetSize(GetParam().width, GetParam().height);
    Input::SetScreenSize(GetParam().width, GetParam().height);
    ASSERT_TRUE(race.world.LoadSceneNow("Game"));
    SceneObject* go = race.world.FindByName("Hint");
    ASSERT_NE(go, nullptr);
    hint = go->GetComponent<RaceHint>();
    ASSERT_NE(hint, nullptr);
    Vec3 p = go->GetTransform().LocalPosition();
    p.y = GetParam().homeY;
    go->GetTransform().SetLocalPosition(p);
    race.Run(1);
  }
  PixelRect HintRect() const { return hint->GetSceneObject().GetComponent<UiRect>()->ScreenRect(); }
  // The hint is up and clear of the road ahead on this frame.
  void ExpectClear(const std::string& when) const {
    const PixelRect road = hint->RoadAheadRect(), rect = HintRect();
    ASSERT_GT(road.size.y, 0.0f) << when;
    EXPECT_FALSE(Overlap(rect, road)) << when << ": hint " << rect.min.x << "," << rect.min.y << " size "
                                      << rect.size.x << "x" << rect.size.y << ", road ahead " << road.min.x
                                      << "," << road.min.y << " size " << road.size.x << "x" << road.size.y;
    EXPECT_GE(rect.min.y, 0.0f) << when << ": on screen";
    EXPECT_LE(rect.Max().y, float(Screen::Height())) << when << ": on screen";
  }

  test::RaceWorld race;
  RaceHint* hint = nullptr;
};

TEST_P(RaceHintTest, StaysOffTheRoadAheadUntilThePlayerHasHeldThenGoes) {
  ExpectClear("at the start");
  // Held through the countdown: not yet driving, so not yet read.
  race.Hold(true);
  ASSERT_TRUE(race.RunUntil([&] { return race.Manager() && race.Manager()->Ready; }, 200));
  race.Hold(false);
  race.Run(2);
  ASSERT_TRUE(hint->GetSceneObject().ActiveInTree()) << "holding before the race starts does not count";
  ExpectClear("after the countdown");
  // A short drive, then a look at every frame as it goes.
  race.Hold(true);
  int shownFrames = 0;
  for (int frame = 0; frame < 90 && hint->GetSceneObject().ActiveInTree(); ++frame) {
    ExpectClear("driving, frame " + std::to_string(frame));
    race.Run(1);
    ++shownFrames;
  }
  EXPECT_FALSE(hint->GetSceneObject().ActiveInTree()) << "gone once held";
  EXPECT_GE(shownFrames, 10) << "read for a moment, then faded";
  race.Hold(false);
  race.Run(30);
  EXPECT_FALSE(hint->GetSceneObject().ActiveInTree()) << "and not back when the player lets go";
}

TEST_P(RaceHintTest, AScreenTurnedMidRaceFindsItClearAndCentredAgain) {
  ExpectClear("before the turn");
  const PixelRect before = HintRect();  // the cars wait for the lamps: the same view after two turns
  for (int turn = 0; turn < 2; ++turn) {
    const int w = Screen::Width(), h = Screen::Height();
    Screen::SetSize(h, w);
    Input::SetScreenSize(h, w);
    race.Run(2);
    ExpectClear("turned to " + std::to_string(h) + "x" + std::to_string(w));
    EXPECT_NEAR(HintRect().Center().x, 0.5f * float(h), 2.0f) << "in the middle across";
  }
  EXPECT_NEAR(HintRect().min.y, before.min.y, 1.0f) << "back in the place it had on this shape";
  EXPECT_NEAR(HintRect().min.x, before.min.x, 1.0f);
}

// The scene's place for the hint (low on the screen, behind the car), and one on the road ahead
// that it must leave.
INSTANTIATE_TEST_SUITE_P(Shapes, RaceHintTest,
                         ::testing::Values(Shape{"Wide720", 1280, 720, 40}, Shape{"PhoneUpright", 1080, 2400, 40},
                                           Shape{"PhoneOnItsSide", 2400, 1080, 40}, Shape{"Tablet", 1024, 768, 40},
                                           Shape{"Wide720OnTheRoad", 1280, 720, 420},
                                           Shape{"PhoneUprightOnTheRoad", 1080, 2400, 1800},
                                           Shape{"TabletOnTheRoad", 1024, 768, 420}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grel
