// Floating scores start just above the thing that paid, in screen terms, whatever world point
// the payout's event reported.
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/GameWorld.h"
#include "support/DungeonCamera.h"
#include "tiles/PayoutAnchor.h"
#include "tileworld/GrelManager.h"

namespace grel {
namespace {

// Every test follows one order: report a payout to the hub, put a score on the canvas, run a
// frame, then compare the score's pivot with a world point projected by the camera. Both sides are
// screen pixels.
class PayoutAnchorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera = &test::AddDungeonCamera(g.world);
    canvas = g.world.CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->referenceWidth = 1920;
    canvas->referenceHeight = 1080;
    hub = g.world.CreateObject("GrelManager")->AddComponent<GrelManager>();
    text = TemplateStore::Load("Templates/Effects/FloatingText");
    ASSERT_NE(text, nullptr);
    g.Run(2);
  }
  // A score put where a mode puts it: at the screen point of the event's world point.
  UiRect* Score(const Vec3& reported) {
    // The copy starts at the reported point, and the anchor has had no frame to act yet. Tests
    // must therefore run a frame before reading where the score ends up.
    SceneObject* copy = g.world.Copy(*text, &canvas->GetTransform());
    copy->GetTransform().SetLocalPosition(Vec3(canvas->CanvasPointFromWorld(reported), 0));
    return copy->GetComponent<UiRect>();
  }
  Vec2 PivotOf(const UiRect& rect) const {
    const PixelRect r = rect.ScreenRect();
    // The pivot is a fraction of the rectangle, so a left edge at 100, a width of 200 and a pivot
    // of 0.5 give x = 200.
    return r.min + rect.pivot * r.size;
  }
  Vec2 ScreenOf(const Vec3& world) const {
    const Vec3 s = camera->WorldToScreen(world);
    return {s.x, s.y};
  }

  test::GameWorld g;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  GrelManager* hub = nullptr;
  SceneObject* text = nullptr;
};

TEST_F(PayoutAnchorTest, AScoreStartsJustAboveThePayerAndNotAtTheRaisedPointItsEventReports) {
  // A pot's event point is 4 above its cell: on screen that is most of a row above its top.
  const Vec3 potTop(6, 1.25f, 2), raised(6, 4, 2);
  // One row is the screen distance between two ground points 2 units apart in x, measured through
  // the same camera so the check holds at any zoom.
  const float row = glm::distance(ScreenOf({6, 0, 2}), ScreenOf({4, 0, 2}));
  ASSERT_GT(glm::distance(ScreenOf(raised), ScreenOf(potTop)), 0.8f * row) << "so the anchor has something to mend";
  hub->NotePayout(raised, potTop);
  UiRect* score = Score(raised);
  ASSERT_NE(score, nullptr);
  g.Run(1);
  // The lift is in canvas units, and the canvas scale turns it into the pixels that ScreenOf
  // returns.
  const float lift = score->GetSceneObject().GetComponent<PayoutAnchor>()->lift * canvas->Scale();
  const Vec2 at = PivotOf(*score), top = ScreenOf(potTop);
  EXPECT_NEAR(at.x, top.x, 1.0f);
  EXPECT_NEAR(at.y, top.y + lift, 1.0f) << "just above, by the same screen distance on any board";
}

TEST_F(PayoutAnchorTest, EachOfTwoScoresOfOneFrameGoesOverItsOwnPayer) {
  const Vec3 coin(6, 0.9f, -4), potTop(6, 1.25f, 4);
  hub->NotePayout(coin, coin + Vec3(0, 0.5f, 0));
  hub->NotePayout(potTop + Vec3(0, 2.75f, 0), potTop);
  // The scores are made in the opposite order to the payouts, so pairing them by order would swap
  // them. Only the reported point tells them apart.
  UiRect* forPot = Score(potTop + Vec3(0, 2.75f, 0));
  UiRect* forCoin = Score(coin);
  g.Run(1);
  EXPECT_NEAR(PivotOf(*forCoin).x, ScreenOf(coin + Vec3(0, 0.5f, 0)).x, 1.0f);
  EXPECT_NEAR(PivotOf(*forPot).x, ScreenOf(potTop).x, 1.0f);
}

TEST_F(PayoutAnchorTest, AScoreWithNoPayoutOfItsFrameStaysWhereItWasPut) {
  hub->NotePayout({6, 4, 0}, {6, 1.25f, 0});
  // This frame makes the payout an old one before the score exists.
  g.Run(1);
  const Vec3 somewhere(6, 2, -6);
  UiRect* score = Score(somewhere);
  g.Run(1);
  EXPECT_NEAR(PivotOf(*score).x, ScreenOf(somewhere).x, 1.0f);
  EXPECT_NEAR(PivotOf(*score).y, ScreenOf(somewhere).y, 1.0f);
}

}  // namespace
}  // namespace grel
